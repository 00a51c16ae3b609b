#include "sysinfo/sysinfo_values.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "sysinfo/sysinfo_record.hpp"

namespace nimbrel::sysinfo {

namespace {

constexpr std::int32_t kIntegerLimit = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxVersionDigits = 4;

bool AllDecimalDigits(std::string_view value) noexcept {
    for (const char c : value) {
        if (!IsDecimalDigit(c)) {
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
void StoreTextValue(std::string_view value, std::size_t copyLength, char* field) noexcept {
    const std::size_t length = std::min(value.size(), copyLength);
    std::memcpy(field, value.data(), length);
    std::memset(field + length, 0, copyLength - length);
}

// Digits only; saturates at 2147483647; the empty value is 0.
void StoreIntegerValue(std::string_view value, std::int32_t& field) noexcept {
    if (!AllDecimalDigits(value)) {
        return;
    }
    std::int32_t number = 0;
    for (const char c : value) {
        const std::int32_t digit = c - '0';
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
void StoreVersionValue(std::string_view value, std::int32_t& field) noexcept {
    if (value.size() > kMaxVersionDigits || !AllDecimalDigits(value)) {
        return;
    }
    std::int32_t major = 0;
    std::int32_t minor = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::int32_t& part = i < 2 ? major : minor;
        part = part * 10 + (value[i] - '0');
    }
    field = major * 65536 + minor;
}

// The bit of the token that the trimmed piece equals, or 0.  Only the
// tokens of the piece's length are compared, in row order; an empty piece
// matches none, as every token has a character.
std::int32_t TokenBit(std::string_view piece, const TokenTable& tokens) noexcept {
    if (piece.size() >= std::size(tokens.rowsOfLength)) {
        return 0;  // longer than any token
    }
    for (unsigned rows = tokens.rowsOfLength[piece.size()]; rows != 0; rows &= rows - 1) {
        const TokenRow& row = tokens.rows[std::countr_zero(rows)];
        std::size_t i = 0;
        while (i < piece.size() && piece[i] == row.token[i]) {
            ++i;
        }
        if (i == piece.size()) {
            return row.bitValue;
        }
    }
    return 0;
}

// Comma-separated tokens, each trimmed; the set of their bits joins the
// field's.  The set is a set: a repeated token changes nothing.  A piece
// of more than kTokenPieceSize characters before trimming matches nothing.
void StoreTokenSetValue(std::string_view value, const TokenTable& tokens,
                        std::int32_t& field) noexcept {
    for (;;) {
        const std::size_t comma = value.find(',');
        const std::string_view piece = value.substr(0, comma);
        if (piece.size() <= kTokenPieceSize) {
            std::size_t begin = 0;
            std::size_t end = piece.size();
            TrimBlanks(piece.data(), begin, end);
            field |= TokenBit(piece.substr(begin, end - begin), tokens);
        }
        if (comma == std::string_view::npos) {
            return;
        }
        value.remove_prefix(comma + 1);
    }
}

}  // namespace

void StoreSysInfoValue(std::string_view value, const SysInfoKeyRow& row, KeyIndices indices,
                       SysInfoRecord& record) noexcept {
    const auto rowIndex = static_cast<std::size_t>(&row - SysInfoKeyTable);
    const Destination destination = FindDestination(rowIndex, indices, record);
    switch (row.storeKind) {
        case StoreText:
            StoreTextValue(value, static_cast<std::size_t>(row.copyLength), destination.text);
            return;
        case StoreInteger: StoreIntegerValue(value, *destination.integer); return;
        case StoreVersion: StoreVersionValue(value, *destination.integer); return;
        case StoreTokenSet:
            StoreTokenSetValue(value, *destination.tokens, *destination.integer);
            return;
        case StoreModel: return;  // Model lines are stored by the first pass only
    }
}

}  // namespace nimbrel::sysinfo
