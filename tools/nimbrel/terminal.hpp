// SPDX-License-Identifier: MIT
// The terminal the user sits at: asking for a password without showing it,
// and whether standard error reaches a person (for a progress line).
#pragma once

#include <optional>
#include <string>

namespace nimbrel::tool {

// Writes prompt on the terminal, reads one line with echo off and gives
// it without its line end; none when there is no terminal to ask on.
std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt);

// Whether standard error is a terminal (a console on Windows).
bool StderrIsTerminal();

}  // namespace nimbrel::tool
