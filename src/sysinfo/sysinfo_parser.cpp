// Nimbrel_ParseSysInfo: two linear passes over a device's text.  The first
// takes only the Model lines, which fix the channel count; the second takes
// every other key, whose per-channel forms depend on that count.  No heap,
// no I/O: one line buffer and one pair on the stack, reused for each line.
#include <cstddef>
#include <cstring>

#include "nimbrel.h"
#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_lines.hpp"
#include "sysinfo/sysinfo_record.hpp"
#include "sysinfo/sysinfo_values.hpp"

namespace nimbrel::sysinfo {

namespace {

// Reads and splits the next usable line into pair.  Returns false when the
// line was too long, had no "=", or had a blank value.
bool NextPair(const char* text, std::size_t& position, char* line, SysInfoPair& pair) noexcept {
    if (ReadSysInfoLine(text, line, position) == 0) {
        return false;
    }
    std::memset(&pair, 0, sizeof pair);
    return SplitKeyValue(line, pair) == 1;
}

// Pass 1: the channel count of the last usable Model line, or 0.
std::int32_t ReadModelLines(const char* text, SysInfoRecord& record) noexcept {
    char line[kLineBufferSize];
    SysInfoPair pair;
    std::int32_t channelCount = 0;
    std::size_t position = 0;
    do {
        if (NextPair(text, position, line, pair) &&
            std::strcmp(pair.key, SysInfoKeyTable[kModelRow].keyName) == 0) {
            channelCount = StoreModelValue(pair, record);
        }
    } while (text[position] != '\0');
    return channelCount;
}

// Pass 2: every key but Model, in the forms channelCount allows.
void ReadOtherLines(const char* text, std::int32_t channelCount, SysInfoRecord& record) noexcept {
    char line[kLineBufferSize];
    SysInfoPair pair;
    std::size_t position = 0;
    KeyIndices indices;
    do {
        indices.channel = 0;
        if (!NextPair(text, position, line, pair)) {
            continue;
        }
        const SysInfoKeyRow* row = FindSysInfoKey(pair.key);
        if (row != nullptr && CheckKeyForm(pair.key, *row, channelCount, indices)) {
            StoreSysInfoValue(pair, *row, indices, record);
        }
    } while (text[position] != '\0');
}

}  // namespace

}  // namespace nimbrel::sysinfo

int32_t NIMBREL_CALL Nimbrel_ParseSysInfo(const char* text, SysInfoRecord* record) {
    using namespace nimbrel::sysinfo;
    InitSysInfoRecord(*record);
    if (text[0] == '\0') {
        return NIMBREL_OK;
    }
    const std::int32_t channelCount = ReadModelLines(text, *record);
    ReadOtherLines(text, channelCount, *record);
    return NIMBREL_OK;
}
