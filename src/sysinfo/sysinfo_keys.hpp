// The 17 keys of a device's text, the forms in which each is accepted, and
// the Model line that fixes the channel count those forms depend on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "nimbrel.h"
#include "sysinfo/sysinfo_lines.hpp"

namespace nimbrel::sysinfo {

enum StoreKind : std::int32_t {
    StoreModel = -1,
    StoreText = 0,
    StoreInteger = 1,
    StoreVersion = 2,
    StoreTokenSet = 3,
};

enum KeyForm : std::int32_t {
    KeyExact = 0,          // the key alone
    KeyChannel = 1,        // a channel digit behind the key on multi-channel devices
    KeyChannelPreset = 2,  // a preset digit, or channel "-" preset digits
};

struct SysInfoKeyRow {
    char keyName[24];
    std::int32_t nameLength;
    StoreKind storeKind;
    KeyForm keyForm;
    std::int32_t copyLength;  // bytes copied for texts; -1 otherwise
};

inline constexpr SysInfoKeyRow SysInfoKeyTable[] = {
    {"Model", 5, StoreModel, KeyExact, 40},                     // 0
    {"HostName", 8, StoreText, KeyExact, 32},                   // 1
    {"Location", 8, StoreText, KeyChannel, 32},                 // 2
    {"CapVersion", 10, StoreVersion, KeyExact, -1},             // 3
    {"Event", 5, StoreInteger, KeyExact, -1},                   // 4
    {"RTSPPort", 8, StoreInteger, KeyExact, -1},                // 5
    {"RTSPAccessName", 14, StoreText, KeyExact, 256},           // 6
    {"Preset", 6, StoreText, KeyChannelPreset, 32},             // 7
    {"PTZEnabled", 10, StoreInteger, KeyChannel, -1},           // 8
    {"CameraNumber", 12, StoreInteger, KeyExact, -1},           // 9
    {"UartNumber", 10, StoreInteger, KeyExact, -1},             // 10
    {"DINumber", 8, StoreInteger, KeyExact, -1},                // 11
    {"DONumber", 8, StoreInteger, KeyExact, -1},                // 12
    {"VideoCodec", 10, StoreTokenSet, KeyExact, -1},            // 13
    {"AudioCodec", 10, StoreTokenSet, KeyExact, -1},            // 14
    {"MotionDetectionMethod", 21, StoreInteger, KeyExact, -1},  // 15
    {"StreamingProtocol", 17, StoreTokenSet, KeyExact, -1},     // 16
};

inline constexpr std::size_t kSysInfoKeyRows = std::size(SysInfoKeyTable);

// Row numbers the value store picks its destination by.
enum KeyRow : std::size_t {
    kModelRow = 0,
    kHostNameRow,
    kLocationRow,
    kCapVersionRow,
    kEventRow,
    kRTSPPortRow,
    kRTSPAccessNameRow,
    kPresetRow,
    kPTZEnabledRow,
    kCameraNumberRow,
    kUartNumberRow,
    kDINumberRow,
    kDONumberRow,
    kVideoCodecRow,
    kAudioCodecRow,
    kMotionDetectionMethodRow,
    kStreamingProtocolRow,
};

// The channel and preset a per-channel key names.
struct KeyIndices {
    std::int32_t channel = 0;
    std::int32_t preset = 0;
};

// True for "0" to "9" only.
constexpr bool IsDecimalDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
constexpr std::int32_t HexDigitValue(char c) noexcept {
    if (IsDecimalDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The first of rows 1 to 16 whose keyName begins key, or null.  Row 0,
// Model, is read only by the first pass.
const SysInfoKeyRow* FindSysInfoKey(std::string_view key) noexcept;

// Tells whether row's key form accepts key under channelCount, and sets
// indices to the channel and preset it names.  A count of 1 takes bare
// per-channel keys, 2 or more takes them with a channel digit, 0 none.
bool CheckKeyForm(std::string_view key, const SysInfoKeyRow& row, std::int32_t channelCount,
                  KeyIndices& indices) noexcept;

// Stores the value of a Model line into record.Model, rewriting a special
// prefix to its family code, and returns the channel count that the
// stored model's fourth character gives.
std::int32_t StoreModelValue(const SysInfoPair& pair, SysInfoRecord& record) noexcept;

}  // namespace nimbrel::sysinfo
