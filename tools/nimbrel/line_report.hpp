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

#include "nimbrel.h"
#include "text_findings.hpp"

namespace nimbrel::tool {

enum class LineVerdict { kEmpty, kUsed, kUsedInPart, kNotUsed };

enum class LineReason {
    kNone,
    kNoEquals,
    kLineTooLong,
    kKeyUnusable,
    kUnknownKey,
    kFormNotAllowed,
    kBlankValue,
    kValueNotConverted,
    kModelTooLong,
};

struct DroppedToken {
    std::string text;
    bool tooLong;
};

struct CheckedLine {
    std::size_t number;
    std::size_t offset;
    std::size_t length;
    std::string key;
    std::optional<std::size_t> keyRow;
    LineVerdict verdict;
    LineReason reason;
    std::int32_t channelCount;
    std::size_t modelLine;  // 0: no usable Model line
    std::vector<DroppedToken> dropped;
    std::optional<std::string> nearestKey;  // for an unknown key that is close to a known one
};

// What a run over a whole text found, without its lines.
struct TextTotals {
    std::size_t textLength = 0;  // bytes the library reads, up to the first NUL
    std::int32_t channelCount = 0;
    std::size_t modelLine = 0;
    std::size_t counts[4] = {};  // lines of each verdict, indexed by LineVerdict
    std::size_t Count(LineVerdict verdict) const { return counts[static_cast<int>(verdict)]; }
};

// Runs the core's line report over text and hands each line, in text
// order, to visit; nothing is kept from one line to the next, so a text of
// any size takes no more memory than one line.  record, when given,
// receives what Nimbrel_ParseSysInfo would fill (it must be zero-filled).
// An exception thrown by visit (memory running out, for one) ends the run
// and is thrown on to the caller once the parser is done with the text.
// nearestKeys false leaves nearestKey unset, for callers that only count.
TextTotals ForEachCheckedLine(const std::string& text, SysInfoRecord* record,
                              const std::function<void(const CheckedLine&)>& visit,
                              bool nearestKeys = true);

// The same run, with every line kept: for callers that count or compare
// lines of texts of ordinary size.
struct CheckedText : TextTotals {
    std::vector<CheckedLine> lines;
};

CheckedText CheckLines(const std::string& text, SysInfoRecord* record = nullptr);

LineSummary SummarizeLines(const TextTotals& totals);

// The summary a parse needs for its warning, from a run that keeps no line.
LineSummary SummarizeText(const std::string& text);

// The key of the table that key most likely meant, or none: the key behind
// a UTF-8 byte order mark, the same letters in another case, or a key one
// or two edits away.
std::optional<std::string> NearestKey(std::string_view key);

}  // namespace nimbrel::tool
