// SPDX-License-Identifier: MIT
// The 17 keys of a device's text: how each is matched, which forms of it
// are accepted, how its value is stored and where in SysInfoRecord.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "data/limits.hpp"
#include "data/table_text.hpp"
#include "data/token_tables.hpp"
#include "nimbrel.h"

namespace nimbrel::data {

// How a key's value is stored.
enum StoreKind : std::int32_t {
    StoreModel = -1,    // the Model line of the first pass
    StoreText = 0,      // copied with the row's copy length
    StoreInteger = 1,   // decimal digits, saturating
    StoreVersion = 2,   // up to four digits: (major << 16) + minor
    StoreTokenSet = 3,  // comma-separated tokens of the row's token table
};

// Which keys a row accepts.
enum KeyForm : std::int32_t {
    KeyExact = 0,          // the key alone
    KeyChannel = 1,        // a channel digit behind the key on multi-channel devices
    KeyChannelPreset = 2,  // a preset digit, or channel "-" preset digits
};

// Where in SysInfoRecord a row's value goes: the field's offset and size
// (of one entry, for a per-channel field), and the bytes from one channel's
// entry to the next and from one preset slot to the next (0 for a field a
// key form without digits writes).
struct FieldPlace {
    std::uint16_t offset;
    std::uint16_t size;
    std::uint16_t channelStride;
    std::uint16_t presetStride;
};

constexpr FieldPlace Single(std::size_t offset, std::size_t size) noexcept {
    return {static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(size), 0, 0};
}
constexpr FieldPlace PerChannel(std::size_t offset, std::size_t entry) noexcept {
    return {static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(entry),
            static_cast<std::uint16_t>(entry), 0};
}
constexpr FieldPlace PerChannelPreset(std::size_t offset, std::size_t channel,
                                      std::size_t slot) noexcept {
    return {static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(slot),
            static_cast<std::uint16_t>(channel), static_cast<std::uint16_t>(slot)};
}

// The first five columns are the key table as the devices' texts define
// it; field and tokens say where the value is stored.
struct SysInfoKeyRow {
    char keyName[kKeyNameWidth];
    std::int32_t nameLength;
    StoreKind storeKind;
    KeyForm keyForm;
    std::int32_t copyLength;  // bytes copied for texts; -1 otherwise
    FieldPlace field;
    TokenTable tokens;  // StoreTokenSet rows: the row's tokens; otherwise none
};

namespace detail {
using R = SysInfoRecord;
}  // namespace detail

// One row per line, as transcribed.
// clang-format off
inline constexpr SysInfoKeyRow SysInfoKeyTable[] = {
    {"Model", 5, StoreModel, KeyExact, 40, Single(offsetof(detail::R, Model), sizeof(detail::R::Model)), {}},  // 0
    {"HostName", 8, StoreText, KeyExact, 32, Single(offsetof(detail::R, HostName), sizeof(detail::R::HostName)), {}},  // 1
    {"Location", 8, StoreText, KeyChannel, 32, PerChannel(offsetof(detail::R, Location), sizeof(detail::R::Location[0])), {}},  // 2
    {"CapVersion", 10, StoreVersion, KeyExact, -1, Single(offsetof(detail::R, CapVersion), sizeof(detail::R::CapVersion)), {}},  // 3
    {"Event", 5, StoreInteger, KeyExact, -1, Single(offsetof(detail::R, Event), sizeof(detail::R::Event)), {}},  // 4
    {"RTSPPort", 8, StoreInteger, KeyExact, -1, Single(offsetof(detail::R, RTSPPort), sizeof(detail::R::RTSPPort)), {}},  // 5
    {"RTSPAccessName", 14, StoreText, KeyExact, 256, Single(offsetof(detail::R, RTSPAccessName), sizeof(detail::R::RTSPAccessName)), {}},  // 6
    {"Preset", 6, StoreText, KeyChannelPreset, 32, PerChannelPreset(offsetof(detail::R, Preset), sizeof(detail::R::Preset[0]), sizeof(detail::R::Preset[0][0])), {}},  // 7
    {"PTZEnabled", 10, StoreInteger, KeyChannel, -1, PerChannel(offsetof(detail::R, PTZEnabled), sizeof(detail::R::PTZEnabled[0])), {}},  // 8
    {"CameraNumber", 12, StoreInteger, KeyExact, -1, Single(offsetof(detail::R, CameraNumber), sizeof(detail::R::CameraNumber)), {}},  // 9
    {"UartNumber", 10, StoreInteger, KeyExact, -1, Single(offsetof(detail::R, UartNumber), sizeof(detail::R::UartNumber)), {}},  // 10
    {"DINumber", 8, StoreInteger, KeyExact, -1, Single(offsetof(detail::R, DINumber), sizeof(detail::R::DINumber)), {}},  // 11
    {"DONumber", 8, StoreInteger, KeyExact, -1, Single(offsetof(detail::R, DONumber), sizeof(detail::R::DONumber)), {}},  // 12
    {"VideoCodec", 10, StoreTokenSet, KeyExact, -1, Single(offsetof(detail::R, VideoCodec), sizeof(detail::R::VideoCodec)), kVideoCodecTokens},  // 13
    {"AudioCodec", 10, StoreTokenSet, KeyExact, -1, Single(offsetof(detail::R, AudioCodec), sizeof(detail::R::AudioCodec)), kAudioCodecTokens},  // 14
    {"MotionDetectionMethod", 21, StoreInteger, KeyExact, -1, Single(offsetof(detail::R, MotionDetectionMethod), sizeof(detail::R::MotionDetectionMethod)), {}},  // 15
    {"StreamingProtocol", 17, StoreTokenSet, KeyExact, -1, Single(offsetof(detail::R, StreamingProtocol), sizeof(detail::R::StreamingProtocol)), kStreamingProtocolTokens},  // 16
};
// clang-format on

inline constexpr std::size_t kSysInfoKeyRows = std::size(SysInfoKeyTable);

// Model, the one row the first pass reads and the second passes over.
inline constexpr std::size_t kModelRow = 0;

namespace detail {

constexpr bool NameLengthsMatchNames() {
    for (const auto& row : SysInfoKeyTable) {
        if (static_cast<std::size_t>(row.nameLength) != TextLength(row.keyName)) {
            return false;
        }
    }
    return true;
}

// No keyName begins another, so a key begins at most one row's name.
constexpr bool NoNameIsAPrefixOfAnother() {
    for (std::size_t i = 0; i < kSysInfoKeyRows; ++i) {
        for (std::size_t j = 0; j < kSysInfoKeyRows; ++j) {
            if (i != j && BeginsWith(SysInfoKeyTable[j].keyName, SysInfoKeyTable[i].keyName)) {
                return false;
            }
        }
    }
    return true;
}

constexpr bool Copies(StoreKind kind) {
    return kind == StoreText || kind == StoreModel;
}

// Text rows copy into fields that hold their copy length; others copy none.
constexpr bool CopyLengthsFitKinds() {
    for (const auto& row : SysInfoKeyTable) {
        if (Copies(row.storeKind) != (row.copyLength > 0)) {
            return false;
        }
    }
    return true;
}

// One byte past the entry of the last channel and preset slot a key of
// the row can name: channel digits run to F, preset digits to 9.
constexpr std::size_t EndOfLastEntry(const FieldPlace& f) {
    constexpr std::size_t kLastChannel = NIMBREL_CHANNELS - 1;
    constexpr std::size_t kLastPreset = kPresetSlotsNamed - 1;
    return static_cast<std::size_t>(f.offset) + kLastChannel * f.channelStride +
           kLastPreset * f.presetStride + f.size;
}

// Each row's field holds what its store kind writes: a text its copy
// length (a Preset slot exactly, with no room for a terminator), a number
// four bytes; and the last channel and slot a key can name stay inside the
// record.
constexpr bool FieldsFitKinds() {
    for (const auto& row : SysInfoKeyTable) {
        const FieldPlace& f = row.field;
        if (Copies(row.storeKind) ? static_cast<std::size_t>(row.copyLength) > f.size
                                  : f.size != 4) {
            return false;
        }
        const bool perChannel = row.keyForm != KeyExact;
        const bool perPreset = row.keyForm == KeyChannelPreset;
        if (perChannel != (f.channelStride != 0) || perPreset != (f.presetStride != 0)) {
            return false;
        }
        if (EndOfLastEntry(f) > sizeof(SysInfoRecord)) {
            return false;
        }
    }
    return true;
}

// Token rows, and only they, name a token table.
constexpr bool TokenTablesFitKinds() {
    for (const auto& row : SysInfoKeyTable) {
        if ((row.storeKind == StoreTokenSet) != !row.tokens.rows.empty()) {
            return false;
        }
    }
    return true;
}

// The longest key name is a key that is taken.
constexpr bool NamesAreUsableKeys() {
    for (const auto& row : SysInfoKeyTable) {
        if (static_cast<std::size_t>(row.nameLength) > kMaxKeyLength) {
            return false;
        }
    }
    return true;
}

}  // namespace detail

static_assert(kSysInfoKeyRows == 17);
static_assert(kSysInfoKeyRows <= 32, "the parser keeps a row set in 32 bits");
static_assert(detail::NameLengthsMatchNames());
static_assert(detail::NoNameIsAPrefixOfAnother());
static_assert(detail::CopyLengthsFitKinds());
static_assert(detail::FieldsFitKinds());
static_assert(detail::TokenTablesFitKinds());
static_assert(detail::NamesAreUsableKeys());
static_assert(SysInfoKeyTable[kModelRow].storeKind == StoreModel);
static_assert(SysInfoKeyTable[kModelRow].copyLength == kModelCopyLength);
static_assert(SysInfoKeyTable[kModelRow].field.offset == offsetof(SysInfoRecord, Model));
// A text copy of the full length leaves the field's last byte to the host's
// zero, but for a Preset slot, which is all name.
static_assert(NIMBREL_PRESET_NAME_SIZE == sizeof(SysInfoRecord::Preset[0][0]));

}  // namespace nimbrel::data
