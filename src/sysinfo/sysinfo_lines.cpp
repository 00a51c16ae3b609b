#include "sysinfo/sysinfo_lines.hpp"

#include <cstring>

namespace nimbrel::sysinfo {

int ReadSysInfoLine(const char* text, char* line, std::size_t& position) noexcept {
    std::size_t appended = 0;
    for (;;) {
        const char c = text[position];
        if (c == '\n' || c == '\r') {
            ++position;  // past this one line end only
            break;
        }
        if (c == '\0') {
            break;  // stay on the NUL: the pass ends after this line
        }
        if (appended < kLineTooLong) {
            line[appended++] = c;
        }
        ++position;
    }
    if (appended == kLineTooLong) {
        return 0;
    }
    line[appended] = '\0';
    return 1;
}

int SplitKeyValue(const char* line, SysInfoPair& pair) noexcept {
    const char* equals = std::strchr(line, '=');
    if (equals == nullptr) {
        return 0;
    }
    const auto split = static_cast<std::size_t>(equals - line);
    // An unusable key leaves pair.key empty, which no key row matches.
    static_cast<void>(TrimCopy(line, 0, split, pair.key, sizeof pair.key));
    return TrimCopy(line, split + 1, std::strlen(line), pair.value, sizeof pair.value);
}

int TrimCopy(const char* source, std::size_t begin, std::size_t end, char* dest,
             std::size_t bound) noexcept {
    if (begin == end) {
        return 1;
    }
    while (begin < end && IsBlank(source[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(source[end - 1])) {
        --end;
    }
    const std::size_t length = end - begin;
    if (length == 0 || length >= bound) {
        return 0;
    }
    std::memcpy(dest, source + begin, length);
    return 1;
}

}  // namespace nimbrel::sysinfo
