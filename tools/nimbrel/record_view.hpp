// What the tool shows of the library's two records, decoded once and
// shared by the text and the JSON printers: bounded texts, the entries of
// each channel that were set, token sets by name, and the catalogue facts
// the public interface does not hand out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nimbrel.h"

namespace nimbrel::tool {

// The bytes of a fixed text field before its first NUL, never more than
// the field holds: a full field without a terminator yields all N bytes.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') {
        ++n;
    }
    return std::string(field, n);
}

// A codec or protocol set: the raw value, the names of the token bits it
// holds in ascending bit order, and any bits that no token names (a token
// given twice adds its bit twice, which can carry into such bits).
struct TokenSet {
    std::int32_t value = 0;
    std::vector<std::string_view> tokens;
    std::uint32_t otherBits = 0;
};

TokenSet DecodeVideoCodecs(std::int32_t value);
TokenSet DecodeAudioCodecs(std::int32_t value);
TokenSet DecodeStreamingProtocols(std::int32_t value);

struct PresetEntry {
    int slot = 0;
    std::string name;  // at most 32 bytes
};

// One channel's entries that the text set: a non-empty location, a
// PTZEnabled entry other than -1, non-empty preset slots.
struct ChannelEntry {
    int channel = 0;
    std::optional<std::string> location;
    std::optional<std::int32_t> ptzEnabled;
    std::vector<PresetEntry> presets;
};

struct SysInfoView {
    std::string model;
    // The parser's channel count, from the fourth character of Model.  An
    // empty Model cannot tell "no Model line" (count 0) from an empty or
    // refused one (count 1), so it gives no count at all.
    std::optional<std::int32_t> channelCount;
    std::string hostName;
    std::vector<ChannelEntry> channels;  // only channels with an entry set
    std::int32_t rtspPort = 0;
    std::string rtspAccessName;
    std::int32_t cameraNumber = 0;
    std::int32_t uartNumber = 0;
    std::int32_t diNumber = 0;
    std::int32_t doNumber = 0;
    std::optional<std::int32_t> capVersion;  // absent when -1
    std::optional<std::int32_t> event;       // absent when -1
    std::int32_t motionDetectionMethod = 0;
    TokenSet videoCodec;
    TokenSet audioCodec;
    TokenSet streamingProtocol;
};

SysInfoView ViewSysInfo(const SysInfoRecord& record);

// CapVersion holds (major << 16) + minor.
inline std::int32_t CapVersionMajor(std::int32_t value) {
    return value >> 16;
}
inline std::int32_t CapVersionMinor(std::int32_t value) {
    return value & 0xFFFF;
}

// The ten HTTP path fields of a ServerParamRecord, in record order.
struct PathField {
    const char* name;
    char (ServerParamRecord::*member)[40];
};

inline constexpr PathField kPathFields[] = {
    {"mediaPath", &ServerParamRecord::mediaPath},
    {"downstreamPath", &ServerParamRecord::downstreamPath},
    {"upstreamPath", &ServerParamRecord::upstreamPath},
    {"quadViewPath", &ServerParamRecord::quadViewPath},
    {"cameraControlPath", &ServerParamRecord::cameraControlPath},
    {"recallPath", &ServerParamRecord::recallPath},
    {"presetPath", &ServerParamRecord::presetPath},
    {"getDIPath", &ServerParamRecord::getDIPath},
    {"setDOPath", &ServerParamRecord::setDOPath},
    {"sendDataPath", &ServerParamRecord::sendDataPath},
};

// A successful lookup: what was asked, the friendly name it went through,
// the family the catalogue gives that name, and the filled record.
struct LookupView {
    std::optional<std::string> model;  // set when a model string was looked up
    std::string friendlyName;
    std::string family;
    ServerParamRecord params{};
};

// The family code of the first catalogue model prefix that friendlyName
// begins with, the row the library's lookup takes; empty when none does.
std::string FamilyOfFriendlyName(const std::string& friendlyName);

// One entry of the supported-model list and the family of its row.
struct ModelEntry {
    std::string model;
    std::string family;
};

// The version the tool was built as and the one the loaded library reports.
struct VersionView {
    std::string tool;
    std::string library;
};

}  // namespace nimbrel::tool
