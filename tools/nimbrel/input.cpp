// SPDX-License-Identifier: MIT
#include "input.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "escape.hpp"
#include "fetch.hpp"
#include "platform.hpp"

namespace nimbrel::tool {

namespace {

// Appends everything left in file to text.  Returns 0, or the errno of the
// read that failed.  A file of known size is read into a string of that
// size (and the byte for c_str's NUL), so that no larger buffer is ever
// made; a pipe grows the string as it comes.
int ReadAll(std::FILE* file, std::string& text) {
    if (const std::optional<std::uint64_t> size = SizeOfRegularFile(file)) {
        if (*size >= text.max_size()) {
            throw std::length_error("input too large");
        }
        text.reserve(static_cast<std::size_t>(*size) + 1);
    }
    constexpr std::size_t kChunk = 65536;
    for (;;) {
        const std::size_t at = text.size();
        const std::size_t want = text.capacity() - at >= kChunk ? text.capacity() - at : kChunk;
        text.resize(at + want);
        errno = 0;
        const std::size_t n = std::fread(text.data() + at, 1, want, file);
        text.resize(at + n);
        if (n < want) {
            if (std::ferror(file) != 0) {
                return errno != 0 ? errno : EIO;
            }
            return 0;
        }
    }
}

}  // namespace

std::string InputName(const std::string& path) {
    if (path == "-") {
        return "standard input";
    }
    std::string name(1, '"');
    name += ShownPath(path);
    name += '"';
    return name;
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
