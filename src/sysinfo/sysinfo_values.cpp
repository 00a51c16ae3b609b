// SPDX-License-Identifier: MIT
#include "sysinfo/sysinfo_values.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "data/limits.hpp"
#include "sysinfo/sysinfo_lines.hpp"

namespace nimbrel::sysinfo {

namespace {

constexpr std::int32_t kIntegerLimit = std::numeric_limits<std::int32_t>::max();

bool AllDecimalDigits(std::string_view value) noexcept {
    for (const char c : value) {
        if (!IsDecimalDigit(c)) {
            return false;
        }
    }
    return true;
}

// The value's first copyLength characters, then zeros up to copyLength.
StoreResult StoreTextValue(std::string_view value, std::size_t copyLength, char* field) noexcept {
    const std::size_t length = std::min(value.size(), copyLength);
    std::memcpy(field, value.data(), length);
    std::memset(field + length, 0, copyLength - length);
    return length < value.size() ? StoreResult::Cut : StoreResult::Stored;
}

// The record's 32-bit fields, read and written through their bytes.
std::int32_t LoadInteger(const char* field) noexcept {
    std::int32_t number = 0;
    std::memcpy(&number, field, sizeof number);
    return number;
}
void SaveInteger(char* field, std::int32_t number) noexcept {
    std::memcpy(field, &number, sizeof number);
}

// Digits only; saturates at 2147483647; the empty value is 0.
StoreResult StoreIntegerValue(std::string_view value, char* field) noexcept {
    if (!AllDecimalDigits(value)) {
        return StoreResult::NotConverted;
    }
    std::int32_t number = 0;
    StoreResult result = StoreResult::Stored;
    for (const char c : value) {
        const std::int32_t digit = c - '0';
        if (number > (kIntegerLimit - digit) / 10) {
            number = kIntegerLimit;
            result = StoreResult::Stopped;
            break;
        }
        number = number * 10 + digit;
    }
    SaveInteger(field, number);
    return result;
}

// Up to four digits: the first two (or one) are the major number, the
// next two (or one) the minor; stored as (major << 16) + minor.
StoreResult StoreVersionValue(std::string_view value, char* field) noexcept {
    if (value.size() > data::kMaxVersionDigits || !AllDecimalDigits(value)) {
        return StoreResult::NotConverted;
    }
    std::int32_t major = 0;
    std::int32_t minor = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::int32_t& part = i < 2 ? major : minor;
        part = part * 10 + (value[i] - '0');
    }
    SaveInteger(field, major * 65536 + minor);
    return StoreResult::Stored;
}

// The bit of the token that the trimmed piece equals, or 0.  Only the
// tokens of the piece's length are compared, in row order; an empty piece
// matches none, as every token has a character.
std::int32_t TokenBit(std::string_view piece, const data::TokenTable& tokens) noexcept {
    if (piece.size() >= std::size(tokens.rowsOfLength)) {
        return 0;  // longer than any token
    }
    for (unsigned rows = tokens.rowsOfLength[piece.size()]; rows != 0; rows &= rows - 1) {
        const data::TokenRow& row = tokens.rows[static_cast<std::size_t>(std::countr_zero(rows))];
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

// Why a piece that equals no token added nothing: too long before
// trimming (even when blanks only), empty, blanks only, too long once
// trimmed, or no such token.
data::PieceProblem ProblemOf(std::string_view piece, std::string_view trimmed, bool fits) noexcept {
    if (!fits) {
        return data::PieceProblem::TooLongWithBlanks;
    }
    if (piece.empty()) {
        return data::PieceProblem::EmptyPiece;
    }
    if (trimmed.empty()) {
        return data::PieceProblem::BlanksOnly;
    }
    return trimmed.size() > data::kMaxTokenLength ? data::PieceProblem::TooLong
                                                  : data::PieceProblem::UnknownToken;
}

// Comma-separated tokens, each trimmed; the set of their bits joins the
// field's.  The set is a set: a repeated token changes nothing.  A piece
// of more than data::kMaxTokenPieceLength characters before trimming matches nothing.
StoreResult StoreTokenSetValue(std::string_view value, const data::TokenTable& tokens, char* field,
                               DroppedPieces* dropped) noexcept {
    std::int32_t bits = LoadInteger(field);
    for (;;) {
        // Views made from pointer and length, not substr, whose range
        // check would tie the library to the C++ runtime.
        const std::size_t comma = value.find(',');
        const std::string_view piece(value.data(),
                                     comma == std::string_view::npos ? value.size() : comma);
        const bool fits = piece.size() <= data::kMaxTokenPieceLength;
        if (fits || dropped != nullptr) {
            std::size_t begin = 0;
            std::size_t end = piece.size();
            TrimBlanks(piece.data(), begin, end);
            const std::string_view trimmed(piece.data() + begin, end - begin);
            const std::int32_t bit = fits ? TokenBit(trimmed, tokens) : 0;
            bits |= bit;
            if (dropped != nullptr) {
                if (bit != 0) {
                    ++dropped->used;
                } else {
                    dropped->pieces[dropped->count++] = {trimmed, ProblemOf(piece, trimmed, fits)};
                }
            }
        }
        if (comma == std::string_view::npos) {
            SaveInteger(field, bits);
            return StoreResult::Stored;
        }
        value.remove_prefix(comma + 1);
    }
}

}  // namespace

// The row's field is its place in the record, moved on to the entry of the
// channel and preset slot the key named; the row's store kind picks the
// conversion.
StoreResult StoreSysInfoValue(std::string_view value, const data::SysInfoKeyRow& row,
                              KeyIndices indices, SysInfoRecord& record,
                              DroppedPieces* dropped) noexcept {
    const data::FieldPlace& place = row.field;
    char* field = reinterpret_cast<char*>(&record) + place.offset +
                  static_cast<std::size_t>(indices.channel) * place.channelStride +
                  static_cast<std::size_t>(indices.preset) * place.presetStride;
    switch (row.storeKind) {
        case data::StoreText:
            return StoreTextValue(value, static_cast<std::size_t>(row.copyLength), field);
        case data::StoreInteger: return StoreIntegerValue(value, field);
        case data::StoreVersion: return StoreVersionValue(value, field);
        case data::StoreTokenSet: return StoreTokenSetValue(value, row.tokens, field, dropped);
        case data::StoreModel: break;  // Model lines are stored by the first pass only
    }
    return StoreResult::NotConverted;
}

}  // namespace nimbrel::sysinfo
