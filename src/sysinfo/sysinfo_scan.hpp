// Finding where a line of a device's text ends, and where its first "="
// stands, when the end of the whole text is known.  The parser measures
// the text once and then walks it line by line with this scan, so that a
// line costs a few vector compares rather than a loop over its bytes.
#pragma once

#include <cstddef>

namespace nimbrel::sysinfo {

struct LineScan {
    std::size_t length;  // characters before the LF, CR or end of text
    std::size_t equals;  // offset of the first "=" in the line; length when none
};

// True for the bytes that end a line: LF and CR.
constexpr bool IsLineEnd(char c) noexcept {
    return c == '\n' || c == '\r';
}

// Scans the line that starts at line, in a text that ends at end (where
// its NUL stands).  Reads only bytes of [line, end).
LineScan ScanLine(const char* line, const char* end) noexcept;

}  // namespace nimbrel::sysinfo
