#include "sysinfo/sysinfo_lines.hpp"

#include <cstring>

namespace nimbrel::sysinfo {

int ReadSysInfoLine(const char* text, char* line, std::size_t& position) noexcept {
    const char* start = text + position;
    std::size_t length = 0;
    while (start[length] != '\0' && start[length] != '\n' && start[length] != '\r') {
        ++length;
    }
    // Past this one line end only; on a NUL, stay: the pass ends after this line.
    position += start[length] != '\0' ? length + 1 : length;
    if (length >= kLineTooLong) {
        return 0;
    }
    std::memcpy(line, start, length);
    line[length] = '\0';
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
    TrimBlanks(source, begin, end);
    const std::size_t length = end - begin;
    if (length == 0 || length >= bound) {
        return 0;
    }
    std::memcpy(dest, source + begin, length);
    return 1;
}

}  // namespace nimbrel::sysinfo
