// SPDX-License-Identifier: MIT
// The library's verdict on each line of a device text, from the core's
// line report (the parser's own per-line code), kept for the check
// command's printers: the report's views copied into strings the printers
// own, lines numbered as an editor shows them, and the nearest known key
// of an unknown one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nimbrel_core.hpp"
#include "nimbrel.h"
#include "text_findings.hpp"

namespace nimbrel::tool {

struct CheckedLine {
    std::size_t number;
    std::size_t offset;
    std::size_t length;
    std::string key;
    std::optional<std::size_t> keyRow;
    data::Verdict verdict;
    data::Reason reason;
    std::int32_t channelCount;
    std::size_t modelLine;  // 0: no usable Model line
    // The token-list pieces that added nothing: views into the text given
    // to CheckLines, which the caller keeps while it reads them.
    std::vector<core::DroppedPiece> dropped;
    std::optional<std::string> nearestKey;  // for an unknown key that is close to a known one
};

struct CheckedText {
    std::vector<CheckedLine> lines;
    std::size_t textLength = 0;  // bytes the library reads, up to the first NUL
    std::int32_t channelCount = 0;
    std::size_t modelLine = 0;
};

// Runs the core's line report over text.  record, when given, receives
// what Nimbrel_ParseSysInfo would fill (it must be zero-filled).  The
// result's dropped pieces point into text, so a temporary text is refused.
CheckedText CheckLines(const std::string& text, SysInfoRecord* record = nullptr);
CheckedText CheckLines(std::string&& text, SysInfoRecord* record = nullptr) = delete;

LineSummary SummarizeLines(const CheckedText& checked);

// The key of the table that key most likely meant, or none: the key behind
// a UTF-8 byte order mark, the same letters in another case, or a key one
// or two edits away.
std::optional<std::string> NearestKey(std::string_view key);

}  // namespace nimbrel::tool
