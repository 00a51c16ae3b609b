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

}  // namespace nimbrel::tool
