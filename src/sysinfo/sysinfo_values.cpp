#include "sysinfo/sysinfo_values.hpp"

#include <cstdint>
#include <cstring>
#include <limits>

#include "catalogue/table_text.hpp"
#include "sysinfo/sysinfo_record.hpp"

namespace nimbrel::sysinfo {

namespace {

constexpr std::int32_t kIntegerLimit = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxVersionDigits = 4;

bool AllDecimalDigits(const char* value) noexcept {
    for (; *value != '\0'; ++value) {
        if (!IsDecimalDigit(*value)) {
            return false;
        }
    }
    return true;
}

// The text field and copy length, or the integer field, a row writes.
struct Destination {
    char* text = nullptr;
    std::int32_t* integer = nullptr;
    const TokenTable* tokens = nullptr;
};

Destination FindDestination(std::size_t row, KeyIndices indices, SysInfoRecord& r) noexcept {
    const auto channel = static_cast<std::size_t>(indices.channel);
    const auto preset = static_cast<std::size_t>(indices.preset);
    switch (row) {
        case kHostNameRow: return {r.HostName};
        case kLocationRow: return {r.Location[channel]};
        case kCapVersionRow: return {nullptr, &r.CapVersion};
        case kEventRow: return {nullptr, &r.Event};
        case kRTSPPortRow: return {nullptr, &r.RTSPPort};
        case kRTSPAccessNameRow: return {r.RTSPAccessName};
        case kPresetRow: return {r.Preset[channel][preset]};
        case kPTZEnabledRow: return {nullptr, &r.PTZEnabled[channel]};
        case kCameraNumberRow: return {nullptr, &r.CameraNumber};
        case kUartNumberRow: return {nullptr, &r.UartNumber};
        case kDINumberRow: return {nullptr, &r.DINumber};
        case kDONumberRow: return {nullptr, &r.DONumber};
        case kVideoCodecRow: return {nullptr, &r.VideoCodec, &kVideoCodecTokens};
        case kAudioCodecRow: return {nullptr, &r.AudioCodec, &kAudioCodecTokens};
        case kMotionDetectionMethodRow: return {nullptr, &r.MotionDetectionMethod};
        case kStreamingProtocolRow:
            return {nullptr, &r.StreamingProtocol, &kStreamingProtocolTokens};
        default: return {};
    }
}

// The value's first copyLength characters, then zeros up to copyLength.
void StoreTextValue(const char* value, std::size_t copyLength, char* field) noexcept {
    const std::size_t length = BoundedTextLength(value, copyLength);
    std::memcpy(field, value, length);
    std::memset(field + length, 0, copyLength - length);
}

// Digits only; saturates at 2147483647; the empty value is 0.
void StoreIntegerValue(const char* value, std::int32_t& field) noexcept {
    if (!AllDecimalDigits(value)) {
        return;
    }
    std::int32_t number = 0;
    for (; *value != '\0'; ++value) {
        const std::int32_t digit = *value - '0';
        if (number > (kIntegerLimit - digit) / 10) {
            number = kIntegerLimit;
            break;
        }
        number = number * 10 + digit;
    }
    field = number;
}

// Up to four digits: the first two (or one) are the major number, the
// next two (or one) the minor; stored as (major << 16) + minor.
void StoreVersionValue(const char* value, std::int32_t& field) noexcept {
    const std::size_t length = BoundedTextLength(value, kMaxVersionDigits + 1);
    if (length > kMaxVersionDigits || !AllDecimalDigits(value)) {
        return;
    }
    std::int32_t major = 0;
    std::int32_t minor = 0;
    for (std::size_t i = 0; i < length; ++i) {
        std::int32_t& part = i < 2 ? major : minor;
        part = part * 10 + (value[i] - '0');
    }
    field = major * 65536 + minor;
}

// The bit of the token that piece equals, or 0.
std::int32_t TokenBit(const char* piece, const TokenTable& tokens) noexcept {
    for (std::size_t i = 0; i < tokens.count; ++i) {
        if (TextEquals(piece, tokens.rows[i].token)) {
            return tokens.rows[i].bitValue;
        }
    }
    return 0;
}

// Comma-separated tokens, each trimmed; the set of their bits joins the
// field's.  The set is a set: a repeated token changes nothing.
void StoreTokenSetValue(const char* value, const TokenTable& tokens, std::int32_t& field) noexcept {
    const char* piece = value;
    for (;;) {
        const char* end = std::strchr(piece, ',');
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - piece) : std::strlen(piece);
        if (length <= kTokenPieceSize) {
            char trimmed[kTokenPieceSize] = {};
            if (TrimCopy(piece, 0, length, trimmed, kTokenPieceSize - 1) == 1) {
                field |= TokenBit(trimmed, tokens);
            }
        }
        if (end == nullptr) {
            return;
        }
        piece = end + 1;
    }
}

}  // namespace

void StoreSysInfoValue(const SysInfoPair& pair, const SysInfoKeyRow& row, KeyIndices indices,
                       SysInfoRecord& record) noexcept {
    const auto rowIndex = static_cast<std::size_t>(&row - SysInfoKeyTable);
    const Destination destination = FindDestination(rowIndex, indices, record);
    switch (row.storeKind) {
        case StoreText:
            StoreTextValue(pair.value, static_cast<std::size_t>(row.copyLength), destination.text);
            return;
        case StoreInteger: StoreIntegerValue(pair.value, *destination.integer); return;
        case StoreVersion: StoreVersionValue(pair.value, *destination.integer); return;
        case StoreTokenSet:
            StoreTokenSetValue(pair.value, *destination.tokens, *destination.integer);
            return;
        case StoreModel: return;  // Model lines are stored by the first pass only
    }
}

}  // namespace nimbrel::sysinfo
