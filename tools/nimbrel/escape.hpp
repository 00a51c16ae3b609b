// SPDX-License-Identifier: MIT
// Device texts shown safely on a terminal or in a message.
#pragma once

#include <string>
#include <string_view>

namespace nimbrel::tool {

// Control bytes become \xNN and a backslash becomes \\; every other byte
// is passed through.
std::string EscapeText(std::string_view text);

// A path as the user typed it, for messages: control bytes become \xNN,
// every other byte (a Windows path's backslashes included) stays; "-" is
// standard input.
std::string ShownPath(std::string_view path);

// The bytes as lower-case hexadecimal, two digits a byte.
std::string HexBytes(std::string_view bytes);

// Every byte as \xNN, upper-case: how a byte that a terminal shows as
// nothing is written out.
std::string HexEscapes(std::string_view bytes);

// The text escaped and in double quotes, as messages cite it.
std::string Quoted(std::string_view text);

// The UTF-8 byte order mark, which some editors put before a text's first
// key.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace nimbrel::tool
