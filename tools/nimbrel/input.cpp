// SPDX-License-Identifier: MIT
#include "input.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "escape.hpp"
#include "fetch.hpp"
#include "platform.hpp"

namespace nimbrel::tool {

namespace {

// Appends everything left in file to text.  Returns 0, or the errno of the
// read that failed.
int ReadAll(std::FILE* file, std::string& text) {
    char chunk[65536];
    for (;;) {
        errno = 0;
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        text.append(chunk, n);
        if (n < sizeof chunk) {
            if (std::ferror(file) != 0) {
                return errno != 0 ? errno : EIO;
            }
            return 0;
        }
    }
}

}  // namespace

std::string InputName(const std::string& path) {
    return path == "-" ? std::string("standard input") : "\"" + EscapeText(path) + "\"";
}

InputText ReadInput(const std::string& path) {
    InputText input;
    int error = 0;
    if (path == "-") {
        error = ReadAll(stdin, input.text);
    } else {
        std::FILE* file = OpenForReading(path);
        if (file == nullptr) {
            error = errno != 0 ? errno : EIO;
        } else {
            error = ReadAll(file, input.text);
            (void)std::fclose(file);  // read only: nothing to lose on close
        }
    }
    if (error != 0) {
        input.text.clear();
        input.error = std::strerror(error);
        return input;
    }
    input.ok = true;
    return input;
}

DeviceInput ReadDeviceInput(const CommandSpec& command, const Invocation& invocation) {
    DeviceInput input;
    input.path = invocation.operand.value_or("-");
    if (!invocation.operand && StdinIsTerminal()) {
        input.failure =
            UsageFailure(&command,
                         "no FILE given, and standard input is a terminal: name the file, or pipe "
                         "the text in (\"-\" reads the terminal until end of file)");
        return input;
    }
    if (IsFetchableUrl(input.path)) {
        const std::string url = input.path;
        input.path = DisplayUrl(url);
        SettingsOrFailure settings = FetchSettingsOf(command, invocation);
        if (settings.failure) {
            input.failure = std::move(settings.failure);
            return input;
        }
        input.notice = settings.warning;
        InitializeFetching();
        FetchResult fetched = Fetch(url, settings.settings);
        if (fetched.status != FetchStatus::kOk) {
            input.failure = Failure(kExitUnreadable, FetchFailureMessage(url, fetched));
            input.failure->err.insert(0, input.notice);
            return input;
        }
        input.text = std::move(fetched.body);
        return input;
    }
    InputText read = ReadInput(input.path);
    if (!read.ok) {
        input.failure =
            Failure(kExitUnreadable, "cannot read " + InputName(input.path) + ": " + read.error);
        return input;
    }
    input.text = std::move(read.text);
    return input;
}

}  // namespace nimbrel::tool
