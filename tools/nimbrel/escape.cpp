// SPDX-License-Identifier: MIT
#include "escape.hpp"

namespace nimbrel::tool {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// text with each control byte written as \xNN, and with each backslash
// doubled when doubleBackslashes is set (so that the escape reads back).
std::string ControlBytesEscaped(std::string_view text, bool doubleBackslashes) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' && doubleBackslashes) {
            out.append("\\\\");
        } else if (byte < 0x20 || byte == 0x7F) {
            out.append("\\x");
            out.push_back(kUpperHexDigits[byte >> 4]);
            out.push_back(kUpperHexDigits[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string EscapeText(std::string_view text) {
    return ControlBytesEscaped(text, true);
}

std::string ShownPath(std::string_view path) {
    if (path == "-") {
        return "standard input";
    }
    return ControlBytesEscaped(path, false);
}

std::string HexBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(kHexDigits[byte >> 4]);
        out.push_back(kHexDigits[byte & 0xF]);
    }
    return out;
}

std::string HexEscapes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out.append("\\x");
        out.push_back(kUpperHexDigits[byte >> 4]);
        out.push_back(kUpperHexDigits[byte & 0xF]);
    }
    return out;
}

std::string Quoted(std::string_view text) {
    std::string out(1, '"');
    out += EscapeText(text);
    out += '"';
    return out;
}

}  // namespace nimbrel::tool
