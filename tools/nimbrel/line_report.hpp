// SPDX-License-Identifier: MIT
// The library's verdict on each line of a device text, from the core's
// line report (the parser's own per-line code), kept for the check
// command's printers, with the nearest known key of an unknown one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nimbrel_core.hpp"
#include "nimbrel.h"
#include "text_findings.hpp"

namespace nimbrel::tool {

using data::Reason;
using data::Verdict;

struct CheckedLine {
    std::size_t number;
    std::size_t offset;
    std::size_t length;
    std::string key;
    std::optional<std::size_t> keyRow;
    Verdict verdict;
    Reason reason;
    std::int32_t channelCount;
    std::size_t modelLine;  // 0: no usable Model line
    // The token-list pieces that added nothing: views into the text given
    // to the run, which the caller keeps while it reads them.
    std::vector<core::DroppedPiece> dropped;
    std::optional<std::string> nearestKey;  // for an unknown key that is close to a known one
    std::int32_t channel = 0;               // the channel a per-channel key named
    std::int32_t preset = 0;                // the preset slot a Preset key named
    std::size_t replacedBy = 0;  // Replaced: the last line that stored into the same field
    // What the line stored into its field, as the record then held it: a
    // text, or a number (a token set: the field with the line's bits);
    // neither when it stored nothing.
    std::optional<std::string> storedText = std::nullopt;
    std::optional<std::int32_t> storedNumber = std::nullopt;
};

// What a run over a whole text found, without its lines.
struct TextTotals {
    std::size_t textLength = 0;  // bytes the library reads, up to the first NUL
    std::int32_t channelCount = 0;
    std::size_t modelLine = 0;
    std::size_t counts[data::kVerdicts] = {};  // lines of each verdict, indexed by Verdict
    std::size_t Count(Verdict verdict) const { return counts[static_cast<std::size_t>(verdict)]; }
};

// Runs the core's line report over text and hands each line, in text
// order, to visit; nothing is kept from one line to the next, so a text of
// any size takes no more memory than one line.  record, when given,
// receives what Nimbrel_ParseSysInfo would fill (it must be zero-filled).
// An exception thrown by visit (memory running out, for one) ends the run
// and is thrown on to the caller once the parser is done with the text.
// What a run works out beyond the parser's own verdict of a line.
struct CheckDepth {
    bool nearestKeys = true;  // the nearest known key of an unknown one
    // Which stored lines a later line overrode: the parser's report runs
    // twice, first to find the last line that stores into each field.
    bool overrides = true;
};

// A run that only counts, for the warnings of parse and inspect.
inline constexpr CheckDepth kCountOnly{false, false};

TextTotals ForEachCheckedLine(const std::string& text, SysInfoRecord* record,
                              const std::function<void(const CheckedLine&)>& visit,
                              CheckDepth depth = {});

// The same run, with every line kept: for callers that count or compare
// lines of texts of ordinary size.
struct CheckedText : TextTotals {
    std::vector<CheckedLine> lines;
};

// The result's dropped pieces point into text, so a temporary text is
// refused.
CheckedText CheckLines(const std::string& text, SysInfoRecord* record = nullptr);
CheckedText CheckLines(std::string&& text, SysInfoRecord* record = nullptr) = delete;

LineSummary SummarizeLines(const TextTotals& totals);

// The summary a parse needs for its warning, from a run that keeps no line.
LineSummary SummarizeText(const std::string& text);

// The key of the table that key most likely meant, or none: the key behind
// a UTF-8 byte order mark, the same letters in another case, or a key one
// or two edits away.
std::optional<std::string> NearestKey(std::string_view key);

}  // namespace nimbrel::tool
