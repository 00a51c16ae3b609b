// SPDX-License-Identifier: MIT
// Device information texts the benchmarks parse: a one-channel camera, a
// sixteen-channel video server with every preset set, a large text with
// long and unusable lines mixed in, and texts of any size for the growth
// table.  All are generated, so every run measures the same bytes.  And
// the model strings the lookups are measured with.
#pragma once

#include <cstddef>
#include <string>

namespace nimbrel::bench {

// A one-channel camera's text: 25 CRLF lines, a few keys the parser does
// not know among them, as devices send them.
std::string CameraText();

// A sixteen-channel server: locations, PTZ flags and all ten presets of
// every channel, and the device-wide keys; about 250 LF lines.
std::string SixteenChannelServerText();

// Server texts repeated, with overlong lines (299 to 5000 characters),
// lines without "=", blank values, unknown and overlong keys mixed in, cut
// at a line end to at most size bytes.
std::string MixedText(std::size_t size);

inline constexpr std::size_t kLargeTextSize = std::size_t{1} << 20;

// Models of the first and of the last model row, one rewritten through a
// special prefix, and one no row begins (tests/bench checks each is so).
inline constexpr const char* kEarlyRowModel = "KM5475-ABCD";
inline constexpr const char* kLateRowModel = "QB2168-ABCD";
inline constexpr const char* kSpecialModel = "QB5075-1H-NWPA";
inline constexpr const char* kUnknownModel = "ZZ9999-ABCD";

}  // namespace nimbrel::bench
