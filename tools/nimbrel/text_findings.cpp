// SPDX-License-Identifier: MIT
#include "text_findings.hpp"

#include "escape.hpp"

namespace nimbrel::tool {

namespace {

// The bytes as upper-case hexadecimal pairs, a space between two.
std::string SpacedUpperHex(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += (i == 0 ? "" : " ") + HexEscapes(bytes.substr(i, 1)).substr(2);
    }
    return out;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// A wide encoding told by the start of a text: a byte order mark, or
// which of the first bytes are NUL (x: not NUL, 0: NUL) in ASCII text.
struct WideMark {
    std::string_view start;  // bytes, or a pattern of x and 0
    bool pattern;
    std::string_view encoding;
};

constexpr WideMark kWideMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), false, "UTF-32LE"},
    {std::string_view("\0\0\xFE\xFF", 4), false, "UTF-32BE"},
    {"\xFF\xFE", false, "UTF-16LE"},
    {"\xFE\xFF", false, "UTF-16BE"},
    {"x000", true, "UTF-32LE"},
    {"000x", true, "UTF-32BE"},
    {"x0x0", true, "UTF-16LE"},
    {"0x0x", true, "UTF-16BE"},
    {"x0", true, "UTF-16LE"},  // a text of two or three bytes
    {"0x", true, "UTF-16BE"},
};

bool Matches(std::string_view bytes, const WideMark& mark) {
    if (!mark.pattern) {
        return StartsWith(bytes, mark.start);
    }
    if (bytes.size() < mark.start.size() || (mark.start.size() == 2 && bytes.size() >= 4)) {
        return false;
    }
    for (std::size_t i = 0; i < mark.start.size(); ++i) {
        if ((bytes[i] == '\0') != (mark.start[i] == '0')) {
            return false;
        }
    }
    return true;
}

// UTF-16 or UTF-32 and its byte order, or "" when neither.
std::string_view WideEncoding(std::string_view bytes) {
    for (const WideMark& mark : kWideMarks) {
        if (Matches(bytes, mark)) {
            return mark.encoding;
        }
    }
    return {};
}

}  // namespace

std::vector<TextFinding> FindTextFindings(std::string_view bytes,
                                          const std::optional<LineSummary>& summary) {
    std::vector<TextFinding> findings;
    const std::string_view wide = WideEncoding(bytes);
    if (!wide.empty()) {
        findings.push_back(
            {wide.substr(0, 6) == "UTF-16" ? "utf16" : "utf32",
             "the text is " + std::string(wide) +
                 ": the library reads 8-bit text up to the first NUL byte; save it as ASCII or "
                 "UTF-8"});
    } else if (StartsWith(bytes, kUtf8ByteOrderMark)) {
        findings.push_back({"utf8ByteOrderMark", "the text starts with a UTF-8 byte order mark (" +
                                                     SpacedUpperHex(kUtf8ByteOrderMark) +
                                                     "): it becomes part of the first line's key; "
                                                     "save the text without it"});
    }
    const std::size_t nul = bytes.find('\0');
    if (wide.empty() && nul != std::string_view::npos &&
        bytes.find_first_not_of('\0', nul) != std::string_view::npos) {
        findings.push_back({"nulBeforeEnd", "a NUL byte at offset " + std::to_string(nul) +
                                                " ends the text for the library: the " +
                                                std::to_string(bytes.size() - nul - 1) +
                                                " bytes behind it are not read"});
    }
    if (summary) {
        if (!summary->anyLineUsed) {
            findings.push_back({"nothingUsed",
                                "no line of the text is used: the record holds only its "
                                "defaults, not values of the device"});
        }
        if (!summary->anyModelLine) {
            findings.push_back({"noModelLine",
                                "no usable line has the key Model: the channel count is 0, so "
                                "no Location, PTZEnabled or Preset line is used"});
        }
    }
    return findings;
}

std::string TextWarning(const std::vector<TextFinding>& findings, const std::string& path) {
    for (const TextFinding& finding : findings) {
        if (finding.code == "noModelLine") {
            continue;  // a text may lack a Model on purpose; check says so
        }
        return "nimbrel: warning: " + finding.message + " (see: nimbrel check " + EscapeText(path) +
               ")\n";
    }
    return {};
}

}  // namespace nimbrel::tool
