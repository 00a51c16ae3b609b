// SPDX-License-Identifier: MIT
// The few calls that differ between POSIX systems and Windows.  Every
// other file of the tool uses the standard library only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace nimbrel::tool {

// Whether standard input is a terminal (a console on Windows).
bool StdinIsTerminal();

// Standard output, standard error and standard input carry bytes as they
// are: no CR is added before LF, none is dropped on reading.
void UseBinaryStandardStreams();

// Opens a file for reading its bytes, as std::fopen(path, "rb") does; a
// folder fails with EISDIR on Windows too, as reading one does on Linux.
std::FILE* OpenForReading(const std::string& path);

// The size of the regular file open as file, or none (a pipe, a terminal).
std::optional<std::uint64_t> SizeOfRegularFile(std::FILE* file);

// Whether text is an IPv6 address in the textual form (no brackets).
bool IsIPv6Address(const std::string& text);
// Whether text is an IPv4 address in dotted decimal.
bool IsIPv4Address(const std::string& text);

}  // namespace nimbrel::tool
