// Nimbrel_ParseSysInfo: two linear passes over a device's text, measured
// once.  The first takes only the Model lines, which fix the channel
// count: it looks for the key's name and splits only the lines that hold
// it.  The second takes every other key, whose per-channel forms depend on
// that count, walking the text line by line and reading each key and
// value where it stands.  No heap, no I/O: the first pass splits its lines
// in a fixed line buffer and pair on the stack.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "nimbrel.h"
#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_lines.hpp"
#include "sysinfo/sysinfo_record.hpp"
#include "sysinfo/sysinfo_scan.hpp"
#include "sysinfo/sysinfo_values.hpp"

namespace nimbrel::sysinfo {

namespace {

constexpr std::string_view kModelKey(
    SysInfoKeyTable[kModelRow].keyName,
    static_cast<std::size_t>(SysInfoKeyTable[kModelRow].nameLength));

// Pass 1: the channel count of the last usable Model line, or 0.  A line
// whose key is Model holds the name "Model", so the lines without it are
// passed over unread.
std::int32_t ReadModelLines(std::string_view text, SysInfoRecord& record) noexcept {
    char line[kLineBufferSize];
    SysInfoPair pair;
    std::int32_t channelCount = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = FindName(text, from, kModelKey);
        if (at == std::string_view::npos) {
            return channelCount;
        }
        std::size_t position = at;
        while (position > 0 && !IsLineEnd(text[position - 1])) {
            --position;
        }
        if (ReadSysInfoLine(text.data(), line, position) == 1) {
            std::memset(&pair, 0, sizeof pair);
            if (SplitKeyValue(line, pair) == 1 && kModelKey == pair.key) {
                channelCount = StoreModelValue(pair, record);
            }
        }
        from = position;  // past this line: each line is read once
    }
}

// Takes the line of scan.length characters at line, which holds an "=" at
// scan.equals, when its key is one of rows 1 to 16 in a form channelCount
// allows, and its value is not blanks only.  Key and value are the
// trimmed sides of the line, exactly as splitting it into a pair would
// leave them, read in place rather than copied.
void ReadOtherLine(const char* line, LineScan scan, std::int32_t channelCount,
                   SysInfoRecord& record) noexcept {
    std::size_t keyBegin = 0;
    std::size_t keyEnd = scan.equals;
    TrimBlanks(line, keyBegin, keyEnd);
    const std::string_view key(line + keyBegin, keyEnd - keyBegin);
    if (key.size() >= sizeof SysInfoPair::key) {
        return;  // a key too long for the pair is not taken
    }
    const SysInfoKeyRow* row = FindSysInfoKey(key);  // none for an empty key
    if (row == nullptr) {
        return;
    }

    std::size_t valueBegin = scan.equals + 1;
    std::size_t valueEnd = scan.length;
    const bool empty = valueBegin == valueEnd;
    TrimBlanks(line, valueBegin, valueEnd);
    if (valueBegin == valueEnd && !empty) {
        return;  // blanks only: no value
    }
    const std::string_view value(line + valueBegin, valueEnd - valueBegin);

    KeyIndices indices;
    if (CheckKeyForm(key, *row, channelCount, indices)) {
        StoreSysInfoValue(value, *row, indices, record);
    }
}

// Pass 2: every key but Model, in the forms channelCount allows.  Lines of
// 299 characters or more, and lines without "=", are skipped.
void ReadOtherLines(std::string_view text, std::int32_t channelCount,
                    SysInfoRecord& record) noexcept {
    const char* line = text.data();
    const char* const end = line + text.size();
    while (line < end) {
        const LineScan scan = ScanLine(line, end);
        if (scan.length <= kMaxLineLength && scan.equals < scan.length) {
            ReadOtherLine(line, scan, channelCount, record);
        }
        line += scan.length;
        if (line < end) {
            ++line;  // past this one line end only
        }
    }
}

}  // namespace

}  // namespace nimbrel::sysinfo

int32_t NIMBREL_CALL Nimbrel_ParseSysInfo(const char* text, SysInfoRecord* record) {
    using namespace nimbrel::sysinfo;
    InitSysInfoRecord(*record);
    if (text[0] == '\0') {
        return NIMBREL_OK;
    }
    const std::string_view whole(text);
    const std::int32_t channelCount = ReadModelLines(whole, *record);
    ReadOtherLines(whole, channelCount, *record);
    return NIMBREL_OK;
}
