// SPDX-License-Identifier: MIT
// The line rules of a device's text, the one copy both passes apply: where
// a line ends (sysinfo_scan.hpp finds it), which lines are too long, and
// how a line splits at its first "=" into a key and a value trimmed of
// blanks.  Key and value are views into the text: nothing is copied.
#pragma once

#include <cstddef>
#include <string_view>

#include "data/limits.hpp"
#include "sysinfo/sysinfo_scan.hpp"

namespace nimbrel::sysinfo {

// Space and horizontal tab; nothing else is trimmed.
constexpr bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// Narrows source[begin, end) to leave out its leading and trailing blanks.
constexpr void TrimBlanks(const char* source, std::size_t& begin, std::size_t& end) noexcept {
    while (begin < end && IsBlank(source[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(source[end - 1])) {
        --end;
    }
}

// The offset of the line after the one of length characters at offset, in
// a text of size characters: past this one LF or CR, or at the end.
constexpr std::size_t NextLineOffset(std::size_t offset, std::size_t length,
                                     std::size_t size) noexcept {
    const std::size_t end = offset + length;
    return end < size ? end + 1 : end;
}

// What splitting one line gives.
enum class LineSplit {
    Split,        // key and value are set
    TooLong,      // 299 characters or more: skipped whole
    NoEquals,     // no "="
    KeyUnusable,  // the key is empty or longer than 24 characters
    BlankValue,   // the value is blanks only
};

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// The key of a line with an "=" at equals: the text before it, trimmed.
inline std::string_view TrimmedKey(const char* line, std::size_t equals) noexcept {
    std::size_t keyBegin = 0;
    std::size_t keyEnd = equals;
    TrimBlanks(line, keyBegin, keyEnd);
    return {line + keyBegin, keyEnd - keyBegin};
}

// Splits the line of scan.length characters at line, whose first "=" is
// at scan.equals, into its trimmed key and value.  Further "=" belong to
// the value, and an empty value ("Key=") is a value.  key is set for every
// line that has an "=", a line too long to use included, so that a report
// can name it.
inline LineSplit SplitLine(const char* line, LineScan scan, KeyValue& out) noexcept {
    const bool hasEquals = scan.equals < scan.length;
    if (scan.length > data::kMaxLineLength) {
        if (hasEquals) {
            out.key = TrimmedKey(line, scan.equals);
        }
        return LineSplit::TooLong;
    }
    if (!hasEquals) {
        return LineSplit::NoEquals;
    }
    out.key = TrimmedKey(line, scan.equals);
    if (out.key.empty() || out.key.size() > data::kMaxKeyLength) {
        return LineSplit::KeyUnusable;
    }
    std::size_t valueBegin = scan.equals + 1;
    std::size_t valueEnd = scan.length;
    const bool empty = valueBegin == valueEnd;
    TrimBlanks(line, valueBegin, valueEnd);
    if (valueBegin == valueEnd && !empty) {
        return LineSplit::BlankValue;
    }
    out.value = std::string_view(line + valueBegin, valueEnd - valueBegin);
    return LineSplit::Split;
}

}  // namespace nimbrel::sysinfo
