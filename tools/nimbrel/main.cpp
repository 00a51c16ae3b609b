// SPDX-License-Identifier: MIT
// nimbrel: the command line.  Runs what the arguments ask for and turns
// its outcome into output and an exit status:
//   0 success, 1 unknown model or friendly name, or a text check with
//   findings, 2 unreadable input, 64 bad usage, 70 library failure,
//   71 out of memory, 74 standard output not writable.
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.hpp"
#include "outcome.hpp"
#include "platform.hpp"

namespace {

bool WriteAll(std::FILE* stream, const std::string& text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
        return false;
    }
    return std::fflush(stream) == 0;
}

// Standard output in pieces, through a buffer of its own; the first
// failed write is remembered and nothing more is written.
class StandardSink final : public nimbrel::tool::OutputSink {
public:
    void Out(std::string_view text) override {
        if (!failed_ && !text.empty() &&
            std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
            failed_ = true;
        }
    }
    void Err(std::string_view text) override {
        if (!text.empty()) {
            (void)std::fwrite(text.data(), 1, text.size(), stderr);
            (void)std::fflush(stderr);
        }
    }
    bool Finish() const { return !failed_ && std::fflush(stdout) == 0; }

private:
    bool failed_ = false;
};

int Run(int argc, char** argv) {
    nimbrel::tool::UseBinaryStandardStreams();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const nimbrel::tool::Outcome outcome = nimbrel::tool::RunCommandLine(args);
    // Output first, then the message: inspect prints what it found of a
    // device whose model is unknown and still fails.
    if (!WriteAll(stdout, outcome.out)) {
        WriteAll(stderr, "nimbrel: cannot write standard output\n");
        return nimbrel::tool::kExitOutput;
    }
    WriteAll(stderr, outcome.err);
    if (!outcome.stream) {
        return outcome.status;
    }
    StandardSink sink;
    const int status = outcome.stream(sink);
    if (!sink.Finish()) {
        WriteAll(stderr, "nimbrel: cannot write standard output\n");
        return nimbrel::tool::kExitOutput;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Whatever the tool was doing, it stops here with a message of its
        // own, not an abort; output written so far stays written.
        WriteAll(stderr,
                 "nimbrel: out of memory: the system gave the tool less memory than this input "
                 "needs\n");
        return nimbrel::tool::kExitOutOfMemory;
    } catch (const std::length_error&) {
        WriteAll(stderr, "nimbrel: out of memory: the input is larger than the tool can hold\n");
        return nimbrel::tool::kExitOutOfMemory;
    } catch (const std::exception& error) {
        WriteAll(stderr, std::string("nimbrel: internal error: ") + error.what() + "\n");
        return nimbrel::tool::kExitInternal;
    }
}
