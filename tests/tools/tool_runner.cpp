// SPDX-License-Identifier: MIT
#include "tool_runner.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tool_test {

namespace {

// Runs the tool under test as a child process and supplies the paths and scratch files the tests
// work with. RunTool prepares pipes, arguments and terminal before it forks; the child puts its
// descriptors in place and executes the tool, while the parent feeds and drains it in one poll
// loop and then collects its status. Pipes are close-on-exec, so the tool keeps just the copies
// made with dup2; an inherited write end of its own standard input would keep it from seeing the
// end of file.
void MakePipe(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
}

}  // namespace

std::string ToolCommand() {
    // A variable that is set but empty counts as not set.
    const char* other = std::getenv("NIMBREL_TOOL_TEST_COMMAND");
    return other != nullptr && *other != '\0' ? other : NIMBREL_TOOL_PATH;
}

bool ToolIsNative() {
    return ToolCommand() == NIMBREL_TOOL_PATH;
}

bool ToolHasUrls() {
    return !ToolIsNative() || NIMBREL_NATIVE_TOOL_HAS_URLS;
}

ToolRun RunTool(const std::vector<std::string>& args, const RunOptions& options) {
    int in[2];
    int out[2];
    int err[2];
    MakePipe(in);
    MakePipe(out);
    MakePipe(err);

    // These strings own the text that argv points into, so they must not change before execv.
    std::vector<std::string> argvStrings{ToolCommand()};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argvStrings.size() + 1);
    for (std::string& arg : argvStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int terminalMaster = -1;
    std::string terminalName;
    if (options.stderrTerminal) {
        // O_NOCTTY keeps the terminal from becoming the test program's own controlling terminal.
        terminalMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminalMaster < 0 || grantpt(terminalMaster) != 0 || unlockpt(terminalMaster) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        // ptsname returns a buffer that a later call may overwrite, so the name is copied.
        terminalName = ptsname(terminalMaster);
    }
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // A session of its own: no controlling terminal for the tool to
        // prompt on but the one a test gives it.
        setsid();
        for (const auto& [name, value] : options.environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        if (options.stdinMode == Stdin::kClosed) {
            close(0);
        } else if (options.stdinMode == Stdin::kTerminal) {
            // Opened without O_CLOEXEC, unlike the parent's master, so that it survives execv;
            // once closed, the terminal would hang up.
            const int master = posix_openpt(O_RDWR | O_NOCTTY);
            // The master side stays open in the tool, unused: the terminal
            // is a live one that nobody types into.
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
                // The child leaves with _exit, so the test program's exit handlers and buffered
                // output do not run a second time.
                _exit(127);
            }
            const char* name = ptsname(master);
            const int terminal = name != nullptr ? open(name, O_RDWR | O_NOCTTY) : -1;
            if (terminal < 0) {
                _exit(127);
            }
            dup2(terminal, 0);
        } else {
            dup2(in[0], 0);
        }
        if (options.stdoutToFullDevice) {
            // Writes to /dev/full fail with "no space left on device".
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, 1);
        } else {
            dup2(out[1], 1);
        }
        if (options.stderrTerminal) {
            // Opened without O_NOCTTY in a new session: the controlling
            // terminal, which /dev/tty names.
            const int terminal = open(terminalName.c_str(), O_RDWR);
            if (terminal < 0) {
                _exit(127);
            }
            dup2(terminal, 2);
        } else {
            dup2(err[1], 2);
        }
        if (options.asUnprivilegedUser && geteuid() == 0) {
            const gid_t nogroup = 65534;
            const uid_t nobody = 65534;
            // Groups first, the user last: after setuid the process may no longer change its
            // groups.
            if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0) {
                _exit(127);
            }
        }
        // execv does not search PATH, so the command has to be a path.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent gives up the child's ends. If it kept a write end of an output pipe, reading that
    // pipe would never reach its end.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    // Feed standard input and drain both outputs at once, so that neither
    // side blocks on a full pipe.
    ToolRun run;
    std::size_t written = 0;
    int inFd = in[1];
    // Without input the tool sees end of file at once.
    if (options.input.empty()) {
        close(inFd);
        inFd = -1;
    }
    int outFd = out[0];
    int errFd = err[0];
    if (options.stderrTerminal) {
        close(errFd);
        errFd = terminalMaster;  // reads end with EIO once the tool has exited
    }
    bool typedYet = options.typed.empty();
    // A tool that exits without reading all its input then makes write fail, which ends the
    // feeding below, instead of killing the test program.
    signal(SIGPIPE, SIG_IGN);
    while (inFd >= 0 || outFd >= 0 || errFd >= 0) {
        // poll ignores negative descriptors and reports no events for them, so finished streams
        // can stay in the array.
        pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        if (inFd >= 0 && fds[0].revents != 0) {
            const ssize_t n =
                write(inFd, options.input.data() + written, options.input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            // Closing the pipe is what tells the tool that its input has ended.
            if (n < 0 || written == options.input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
        int* readers[2] = {&outFd, &errFd};
        std::string* sinks[2] = {&run.out, &run.err};
        for (int i = 0; i < 2; ++i) {
            // Any event counts, a hang-up included, because the read then tells whether data or
            // the end has come.
            if (*readers[i] >= 0 && fds[i + 1].revents != 0) {
                char buffer[65536];
                const ssize_t n = read(*readers[i], buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                    // The text is typed once, after the first output on the terminal, so a prompt
                    // is already there to take it.
                    if (i == 1 && !typedYet) {
                        typedYet = true;
                        (void)!write(terminalMaster, options.typed.data(), options.typed.size());
                    }
                } else {
                    close(*readers[i]);
                    *readers[i] = -1;
                }
            }
        }
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A tool killed by signal 9, for example, gives 137.
        run.status = 128 + WTERMSIG(status);
    }
    // Looks for the exact argument --json; the first argument, the command's name, says which
    // schema the document belongs to.
    const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
    if (json && !run.out.empty() && !args.empty()) {
        RecordJsonDocument(args.front(), run.out);
    }
    return run;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::ostringstream bytes;
    // For an empty file this sets the stream's fail state, but the result is still the empty
    // string.
    bytes << file.rdbuf();
    return bytes.str();
}

std::string ExamplePath(std::string_view device) {
    return std::string(NIMBREL_EXAMPLES_DIR) + "/" + std::string(device) + ".txt";
}

std::string ExpectedPath(std::string_view name) {
    return std::string(NIMBREL_EXPECTED_DIR) + "/" + std::string(name);
}

std::string FixturePath(std::string_view name) {
    return std::string(NIMBREL_FIXTURES_DIR) + "/" + std::string(name) + ".txt";
}

ScratchFile::ScratchFile(std::string_view bytes) {
    std::string pattern = std::string(NIMBREL_SCRATCH_DIR) + "/input-XXXXXX";
    // mkstemp replaces the X's in place, so pattern holds the new file's name from here on.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        throw std::runtime_error("mkstemp failed in " NIMBREL_SCRATCH_DIR);
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty
    // input leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            close(fd);
            throw std::runtime_error("cannot write " + pattern);
        }
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    path_ = pattern;
}

ScratchFile::~ScratchFile() {
    // The result is ignored, so a file that is already gone does no harm.
    std::remove(path_.c_str());
}

}  // namespace tool_test
