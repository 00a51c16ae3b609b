// SPDX-License-Identifier: MIT
// What a subcommand hands back: its whole output and its exit status, so
// that a failing command leaves standard output empty.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nimbrel::tool {

enum ExitStatus : int {
    kExitOk = 0,
    kExitUnknown = 1,       // lookup: not in the catalogue; check: a line or the text has a finding
    kExitUnreadable = 2,    // the input file or standard input cannot be read
    kExitUsage = 64,        // bad command line
    kExitOutOfMemory = 71,  // the tool could not get the memory it needs
    kExitInternal = 70,     // the library failed
    kExitOutput = 74,       // standard output could not be written
};

// Where a command that prints as it goes writes: output of any size
// reaches standard output piece by piece instead of being held whole.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void Out(std::string_view text) = 0;
    virtual void Err(std::string_view text) = 0;
};

// Every status with what it means, in ascending order: the help prints
// this list, and a test holds the manual page and docs/cli.md to it.
struct ExitStatusRow {
    ExitStatus status;
    std::string_view meaning;
};
inline constexpr ExitStatusRow kExitStatuses[] = {
    {kExitOk, "success"},
    {kExitUnknown, "a model not in the catalogue, or a text check found something"},
    {kExitUnreadable, "unreadable input"},
    {kExitUsage, "bad usage"},
    {kExitInternal, "library failure"},
    {kExitOutOfMemory, "out of memory"},
    {kExitOutput, "output not writable"},
};

struct Outcome {
    int status = kExitOk;
    std::string out;  // for standard output; empty on failure but inspect's kExitUnknown
    std::string err;  // for standard error
    // A command that prints as it goes: run after out and err are written,
    // it gives the exit status.
    std::function<int(OutputSink&)> stream;
};

// "nimbrel: MESSAGE" and the status, nothing on standard output.
Outcome Failure(int status, const std::string& message);

}  // namespace nimbrel::tool
