// SPDX-License-Identifier: MIT
// Reading a device's text from a file or from standard input.
#pragma once

#include <optional>
#include <string>

#include "command_table.hpp"
#include "outcome.hpp"

namespace nimbrel::tool {

struct InputText {
    bool ok = false;
    std::string text;   // the whole input, embedded NUL bytes included
    std::string error;  // why it could not be read, when !ok
};

// Reads all of path, or of standard input when path is "-".
InputText ReadInput(const std::string& path);

// How the tool names an input in messages.
std::string InputName(const std::string& path);

// The text a command that reads a device's text names with its operand,
// or the outcome that ends the command: the input could not be read, or
// no FILE was named with a terminal on standard input (the usage, since
// nobody types a device's text by hand; "-" reads the terminal all the
// same).
// An http:// or https:// operand is fetched (fetch.hpp) with the
// command's --user, --timeout, --cacert and --insecure; a failed fetch
// ends the command as an unreadable file does.
struct DeviceInput {
    std::string path;  // as given, "-" for standard input; a URL without its password
    std::string text;
    std::optional<Outcome> failure;
    std::string notice;  // for standard error before anything else (--insecure)
};

DeviceInput ReadDeviceInput(const CommandSpec& command, const Invocation& invocation);

}  // namespace nimbrel::tool
