// SPDX-License-Identifier: MIT
#include "terminal.hpp"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace nimbrel::tool {

namespace {

// Takes a line end (LF, CR LF) off what was read.
std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

#if defined(_WIN32)

std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt) {
    HANDLE input =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode) == 0) {
        CloseHandle(input);
        return std::nullopt;
    }
    HANDLE output =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // Echo goes off before the prompt shows, so nothing typed as soon as
    // it appears is echoed.
    SetConsoleMode(input, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    DWORD written = 0;
    if (output != INVALID_HANDLE_VALUE) {
        WriteFile(output, prompt.data(), static_cast<DWORD>(prompt.size()), &written, nullptr);
    }
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (ReadFile(input, &c, 1, &got, nullptr) != 0 && got == 1 && c != '\n') {
        line += c;
    }
    SetConsoleMode(input, mode);
    if (output != INVALID_HANDLE_VALUE) {
        WriteFile(output, "\r\n", 2, &written, nullptr);
        CloseHandle(output);
    }
    CloseHandle(input);
    return WithoutLineEnd(std::move(line));
}

bool StderrIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

#else

std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        return std::nullopt;
    }
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        close(tty);
        return std::nullopt;
    }
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    // Echo goes off before the prompt shows: TCSAFLUSH discards what was
    // typed before it, so a password typed as soon as the prompt appears
    // must not arrive until then.  A prompt or line end that cannot be
    // written changes nothing read.
    tcsetattr(tty, TCSAFLUSH, &quiet);
    [[maybe_unused]] const ssize_t shown = write(tty, prompt.data(), prompt.size());
    std::string line;
    char c = 0;
    while (read(tty, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    tcsetattr(tty, TCSAFLUSH, &saved);
    [[maybe_unused]] const ssize_t ended = write(tty, "\n", 1);
    close(tty);
    return WithoutLineEnd(std::move(line));
}

bool StderrIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

#endif

}  // namespace nimbrel::tool
