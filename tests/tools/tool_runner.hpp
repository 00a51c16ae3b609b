// SPDX-License-Identifier: MIT
// Runs the built nimbrel tool as a child process and collects what it
// writes, and makes scratch input files for it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tool_test {

struct ToolRun {
    int status = -1;  // exit status, 128 + signal when killed, 127 when it could not start
    std::string out;
    std::string err;
};

enum class Stdin {
    kPipe,      // the given input, then end of file
    kClosed,    // descriptor 0 is not open at all
    kTerminal,  // a pseudo-terminal that nobody types into
};

struct RunOptions {
    std::string input;
    Stdin stdinMode = Stdin::kPipe;
    bool stdoutToFullDevice = false;  // standard output is /dev/full
    bool asUnprivilegedUser = false;  // run as nobody when the tests run as root
    // Standard error is a terminal (a pseudo-terminal), the tool's
    // controlling one: what the tool writes there, the prompt on /dev/tty
    // included, is the run's err (with the terminal's CR LF line ends), and
    // typed is typed into it once the tool has written something there.
    bool stderrTerminal = false;
    std::string typed = {};
    // Set in the tool's environment (NAME, VALUE); an empty value unsets.
    std::vector<std::pair<std::string, std::string>> environment = {};
};

// The program the tests run as the tool: the tool built here, or the one
// NIMBREL_TOOL_TEST_COMMAND names (the Windows build's script that runs
// nimbrel.exe under wine); ToolIsNative says whether it is the one built here.
std::string ToolCommand();
bool ToolIsNative();
// Whether the tool under test fetches http:// and https:// URLs: the one
// built here when it was built with libcurl; nimbrel.exe always (WinHTTP).
bool ToolHasUrls();

// Runs the tool with args (without the program name).
ToolRun RunTool(const std::vector<std::string>& args, const RunOptions& options = {});

// Every JSON document a run with --json wrote is kept for the schema check
// that ends the test program (schema_check.cpp).
void RecordJsonDocument(const std::string& command, const std::string& document);

// Contents of a file, byte for byte.
std::string ReadFile(const std::string& path);

std::string ExamplePath(std::string_view device);  // examples/devices/<device>.txt
std::string ExpectedPath(std::string_view name);   // tests/tools/expected/<name>
std::string FixturePath(std::string_view name);    // tests/tools/fixtures/<name>.txt

// A file holding the given bytes for the lifetime of the object.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view bytes);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace tool_test
