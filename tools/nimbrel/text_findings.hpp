// SPDX-License-Identifier: MIT
// Findings about a device text as a whole: what makes the library read
// something other than what the sender meant, or nothing at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::tool {

struct TextFinding {
    std::string_view code;  // lowerCamel, the JSON form: utf8ByteOrderMark, utf16, ...
    std::string message;
};

// What the line reports say about the text; computed by the caller.
struct LineSummary {
    bool anyLineUsed = false;
    bool anyModelLine = false;  // a usable line whose key is exactly Model
};

// The findings the bytes show: a UTF-8 byte order mark, UTF-16 or UTF-32
// (by byte order mark or by the pattern of NUL bytes), a NUL before the
// end, bytes that are no UTF-8 (with the encoding they look like).  With a summary, also: no line
// used, no Model line.
std::vector<TextFinding> FindTextFindings(std::string_view bytes,
                                          const std::optional<LineSummary>& summary);

// The one-line warning that parse and inspect print for the findings that
// make their output misleading, or "" when none applies.
// decoded: --encoding was given, so bytes that are no UTF-8 are expected.
std::string TextWarning(const std::vector<TextFinding>& findings, const std::string& path,
                        bool decoded);

}  // namespace nimbrel::tool
