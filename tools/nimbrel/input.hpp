// Reading a device's text from a file or from standard input.
#pragma once

#include <string>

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

}  // namespace nimbrel::tool
