// SPDX-License-Identifier: MIT
#include "record_fields.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/nimbrel_core.hpp"

namespace nimbrel::tool {

namespace {

using P = ServerParamRecord;

// Builds the constant field lists of the two records, from which a caller can read a record
// without naming its members. The SysInfoRecord list is joined at compile time from kShownKeys and
// the library's key table, and a static assertion holds the two together. Its entries find their
// bytes through the key row's offset and strides, while each ServerParamRecord entry carries a
// small reader function instead. The lookups by name search these same lists.
constexpr const data::TokenTable* kNoTokens = nullptr;  // fields of other kinds

// The keys in the order the tool shows them, and those whose -1 means "not
// given" (the defaults InitSysInfoRecord writes that no value can produce).
struct ShownKey {
    std::string_view key;
    bool unsetIsMinusOne;
};

constexpr ShownKey kShownKeys[] = {
    {"Model", false},
    {"HostName", false},
    {"Location", false},
    {"PTZEnabled", true},
    {"Preset", false},
    {"RTSPPort", false},
    {"RTSPAccessName", false},
    {"CameraNumber", false},
    {"UartNumber", false},
    {"DINumber", false},
    {"DONumber", false},
    {"CapVersion", false},
    {"Event", true},
    {"MotionDetectionMethod", false},
    {"VideoCodec", false},
    {"AudioCodec", false},
    {"StreamingProtocol", false},
};

// The flag matters only for StoreInteger, which breaks out of the switch. CapVersion can therefore
// carry false in kShownKeys although its -1 also means not given: kVersion is returned first.
constexpr FieldKind KindOf(const data::SysInfoKeyRow& row, bool unsetIsMinusOne) {
    switch (row.storeKind) {
        case data::StoreModel:
        case data::StoreText: return FieldKind::kText;
        case data::StoreVersion: return FieldKind::kVersion;
        case data::StoreTokenSet: return FieldKind::kTokenSet;
        case data::StoreInteger: break;
    }
    return unsetIsMinusOne ? FieldKind::kUnsetInteger : FieldKind::kInteger;
}

constexpr FieldScope ScopeOf(const data::SysInfoKeyRow& row) {
    switch (row.keyForm) {
        case data::KeyChannel: return FieldScope::kChannel;
        case data::KeyChannelPreset: return FieldScope::kPreset;
        case data::KeyExact: break;
    }
    return FieldScope::kDevice;
}

// Joins by key name. A shown key that the table lacks would keep a null row, which text and
// integer dereference; the assertion below stops such a build.
constexpr std::array<SysInfoField, std::size(kShownKeys)> MakeSysInfoFields() {
    std::array<SysInfoField, std::size(kShownKeys)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (const data::SysInfoKeyRow& row : data::SysInfoKeyTable) {
            if (std::string_view(row.keyName) == kShownKeys[i].key) {
                // Keeps the address of the table's own row, so the loop must go by reference: a
                // copy would leave row and tokens dangling.
                fields[i] = {kShownKeys[i].key, KindOf(row, kShownKeys[i].unsetIsMinusOne),
                             ScopeOf(row),
                             row.storeKind == data::StoreTokenSet ? &row.tokens : kNoTokens, &row};
            }
        }
    }
    return fields;
}

constexpr std::array<SysInfoField, std::size(kShownKeys)> kSysInfoFields = MakeSysInfoFields();

// Every key of the table is shown, once.
constexpr bool EveryKeyIsShownOnce() {
    // Equal sizes together with one match for each row leave no field over, so no field can have a
    // null row.
    if (kSysInfoFields.size() != data::kSysInfoKeyRows) {
        return false;
    }
    for (const data::SysInfoKeyRow& row : data::SysInfoKeyTable) {
        std::size_t shown = 0;
        for (const SysInfoField& field : kSysInfoFields) {
            // Compares addresses, not names, so two rows with the same key would not pass for one.
            shown += field.row == &row ? 1U : 0U;
        }
        if (shown != 1) {
            return false;
        }
    }
    return true;
}
// A key added to the library's table but not to kShownKeys, or the reverse, fails here at compile
// time.
static_assert(EveryKeyIsShownOnce());

// The bytes of a field's entry for channel and slot.
const char* EntryOf(const SysInfoRecord& record, const data::FieldPlace& place, int channel,
                    int slot) {
    // Nothing checks channel or slot, so the caller keeps both within the record. With a channel
    // stride of 640 and a preset stride of 32, channel 2 and slot 3 lie 1376 bytes past the
    // offset.
    return reinterpret_cast<const char*>(&record) + place.offset +
           static_cast<std::size_t>(channel) * place.channelStride +
           static_cast<std::size_t>(slot) * place.presetStride;
}

// The name is the member's own spelling, so the two cannot drift apart. Text entries have a null
// integer reader and number entries a null text reader: look at kind before calling either.
#define NIMBREL_PARAM_TEXT(field)                                                                \
    ServerParamField {                                                                           \
#field, FieldKind::kText, kNoTokens, [](const P& p) { return FieldText(p.field); },      \
                                                                                         nullptr \
    }
#define NIMBREL_PARAM_INTEGER(field, kind, tokens)                                        \
    ServerParamField {                                                                    \
#field, kind, tokens, nullptr, [](const P& p) -> std::int32_t { return p.field; } \
    }

constexpr ServerParamField kServerParamFields[] = {
    NIMBREL_PARAM_TEXT(name),
    NIMBREL_PARAM_INTEGER(cameraNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(uartNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(diNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(doNumber, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(videoCodecMask, FieldKind::kTokenSet, &data::kVideoCodecTokens),
    NIMBREL_PARAM_INTEGER(audioCodecMask, FieldKind::kTokenSet, &data::kAudioCodecTokens),
    NIMBREL_PARAM_TEXT(mediaPath),
    NIMBREL_PARAM_TEXT(downstreamPath),
    NIMBREL_PARAM_TEXT(upstreamPath),
    NIMBREL_PARAM_TEXT(quadViewPath),
    NIMBREL_PARAM_TEXT(cameraControlPath),
    NIMBREL_PARAM_TEXT(recallPath),
    NIMBREL_PARAM_TEXT(presetPath),
    NIMBREL_PARAM_TEXT(getDIPath),
    NIMBREL_PARAM_TEXT(setDOPath),
    NIMBREL_PARAM_TEXT(sendDataPath),
    NIMBREL_PARAM_INTEGER(auxValue1, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_TEXT(auxText),
    NIMBREL_PARAM_INTEGER(auxValue2, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(auxValue3, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(auxValue4, FieldKind::kInteger, kNoTokens),
    NIMBREL_PARAM_INTEGER(auxValue5, FieldKind::kInteger, kNoTokens),
};

#undef NIMBREL_PARAM_TEXT
#undef NIMBREL_PARAM_INTEGER

// Both names of a pair must be in the lists above, since the lookups by name abort on one they
// don't find.
constexpr CountPair kCountPairs[] = {
    {"CameraNumber", "cameraNumber"},
    {"UartNumber", "uartNumber"},
    {"DINumber", "diNumber"},
    {"DONumber", "doNumber"},
};

}  // namespace

// The view points into record and lasts no longer than it does. The length is bounded by the
// field's size, so a full field without a NUL does not run into its neighbour.
std::string_view SysInfoField::text(const SysInfoRecord& record, int channel, int slot) const {
    const char* entry = EntryOf(record, row->field, channel, slot);
    return {entry, BoundedTextLength(entry, row->field.size)};
}

std::int32_t SysInfoField::integer(const SysInfoRecord& record, int channel) const {
    std::int32_t value = 0;
    // Copied bytewise because the place is known only as an offset; this reads four bytes, so the
    // field must be a 32-bit integer. The slot is always 0: numbers are read per channel at most.
    std::memcpy(&value, EntryOf(record, row->field, channel, 0), sizeof value);
    return value;
}

std::span<const SysInfoField> SysInfoFields() {
    return kSysInfoFields;
}

std::span<const ServerParamField> ServerParamFields() {
    return kServerParamFields;
}

std::span<const CountPair> CountPairs() {
    return kCountPairs;
}

const SysInfoField& SysInfoFieldNamed(std::string_view name) {
    for (const SysInfoField& field : kSysInfoFields) {
        if (field.name == name) {
            return field;
        }
    }
    std::abort();  // a name of kCountPairs or of the printers that the list lacks
}

bool IsPathField(const ServerParamField& field) {
    for (const data::PathField& path : data::kPathFields) {
        if (path.name == field.name) {
            return true;
        }
    }
    return false;
}

const ServerParamField& ServerParamFieldNamed(std::string_view name) {
    for (const ServerParamField& field : kServerParamFields) {
        if (field.name == name) {
            return field;
        }
    }
    // An unknown name is a mistake in the program, not in its input, so there is no result to test
    // for.
    std::abort();
}

// For 131087, which is (2 << 16) + 15, the parts are 2 and 15 and the result is "0215 (2.15)".
std::string CapVersionText(std::int32_t value) {
    const std::int32_t major = CapVersionMajor(value);
    const std::int32_t minor = CapVersionMinor(value);
    // The sign needs its own test: -65536 splits into -1 and 0, and neither is above 99. The unset
    // -1 comes out as "-1 (the stored number)".
    if (value < 0 || major > 99 || minor > 99) {
        return std::to_string(value) + " (the stored number)";
    }
    const auto twoDigits = [](std::int32_t part) {
        // Relies on the check above: a part is 0 to 99 here, so one zero at most is missing.
        return std::string(part < 10 ? "0" : "") + std::to_string(part);
    };
    return twoDigits(major) + twoDigits(minor) + " (" + std::to_string(major) + "." +
           std::to_string(minor) + ")";
}

}  // namespace nimbrel::tool
