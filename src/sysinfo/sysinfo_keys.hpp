// SPDX-License-Identifier: MIT
// Matching a key of a device's text to its row of the key table
// (data/key_table.hpp), the forms in which each row accepts it, and the
// Model line that fixes the channel count those forms depend on.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/key_table.hpp"
#include "nimbrel.h"
#include "sysinfo/sysinfo_lines.hpp"

namespace nimbrel::sysinfo {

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

// The channel count a stored model gives: the fourth byte of the Model
// field as a hexadecimal digit, 1 when it is none (the zero fill behind a
// shorter model too).  Reads model[3]: model is a record's field.
constexpr std::int32_t ChannelCountOfStoredModel(const char* model) noexcept {
    const std::int32_t digit = HexDigitValue(model[3]);
    return digit >= 0 ? digit : 1;
}

// The parser calls these two once a line; they are inline so that the
// line's work stays in one function, without calls in its loop.

namespace detail {

// Rows 1 to 16 by the first byte of their name: bit i stands for row i.
// Walking a byte's bits upwards visits its rows in table order, so the
// first row that matches is the one a scan of the whole table finds.
using RowMask = std::uint32_t;

constexpr std::array<RowMask, 256> MakeRowsByFirstByte() {
    std::array<RowMask, 256> rows{};
    for (std::size_t i = data::kModelRow + 1; i < data::kSysInfoKeyRows; ++i) {
        rows[static_cast<unsigned char>(data::SysInfoKeyTable[i].keyName[0])] |= RowMask{1} << i;
    }
    return rows;
}

inline constexpr std::array<RowMask, 256> kRowsByFirstByte = MakeRowsByFirstByte();
static_assert(kRowsByFirstByte[0] == 0);  // an empty key begins no name

// True when the first length bytes of key, which has at least that many,
// equal name's.  A loop: names are short, shorter than a call to memcmp.
inline bool HasPrefix(std::string_view key, const char* name, std::size_t length) noexcept {
    for (std::size_t i = 0; i < length; ++i) {
        if (key[i] != name[i]) {
            return false;
        }
    }
    return true;
}

// True when key has exactly extra characters behind its nameLength first.
inline bool HasSuffixLength(std::string_view key, std::size_t nameLength,
                            std::size_t extra) noexcept {
    return key.size() == nameLength + extra;
}

}  // namespace detail

// The first of rows 1 to 16 whose keyName begins key, or null.  Row 0,
// Model, is read only by the first pass.
inline const data::SysInfoKeyRow* FindSysInfoKey(std::string_view key) noexcept {
    if (key.empty()) {
        return nullptr;
    }
    for (detail::RowMask rows = detail::kRowsByFirstByte[static_cast<unsigned char>(key[0])];
         rows != 0; rows &= rows - 1) {
        const data::SysInfoKeyRow& row = data::SysInfoKeyTable[std::countr_zero(rows)];
        const auto nameLength = static_cast<std::size_t>(row.nameLength);
        if (key.size() >= nameLength && detail::HasPrefix(key, row.keyName, nameLength)) {
            return &row;
        }
    }
    return nullptr;
}

// Tells whether row's key form accepts key under channelCount, and sets
// indices to the channel and preset it names.  A count of 1 takes bare
// per-channel keys, 2 or more takes them with a channel digit, 0 none.
inline bool CheckKeyForm(std::string_view key, const data::SysInfoKeyRow& row,
                         std::int32_t channelCount, KeyIndices& indices) noexcept {
    const auto n = static_cast<std::size_t>(row.nameLength);
    const char* suffix = key.data() + n;  // read only where the length shows it is there
    switch (row.keyForm) {
        case data::KeyExact: return detail::HasSuffixLength(key, n, 0);
        case data::KeyChannel:
            if (channelCount == 1) {
                indices.channel = 0;
                return detail::HasSuffixLength(key, n, 0);
            }
            if (channelCount >= 2 && detail::HasSuffixLength(key, n, 1) &&
                HexDigitValue(suffix[0]) >= 0) {
                indices.channel = HexDigitValue(suffix[0]);
                return true;
            }
            return false;
        case data::KeyChannelPreset:
            if (channelCount == 1 && detail::HasSuffixLength(key, n, 1) &&
                IsDecimalDigit(suffix[0])) {
                indices.channel = 0;
                indices.preset = suffix[0] - '0';
                return true;
            }
            if (channelCount >= 2 && detail::HasSuffixLength(key, n, 3) &&
                HexDigitValue(suffix[0]) >= 0 && suffix[1] == '-' && IsDecimalDigit(suffix[2])) {
                indices.channel = HexDigitValue(suffix[0]);
                indices.preset = suffix[2] - '0';
                return true;
            }
            return false;
    }
    return false;
}

// Stores the value of a Model line into record.Model, rewriting a special
// prefix to its family code, and returns the channel count that the
// stored model's fourth character gives.
std::int32_t StoreModelValue(std::string_view value, SysInfoRecord& record) noexcept;

// What StoreModelValue does with a value.
enum class ModelOutcome {
    NotStored,        // more than 40 characters and no special prefix: the field keeps its value
    Copied,           // stored as it is
    Rewritten,        // a special prefix: its family code and the rest
    RewrittenAndCut,  // and the rest cut to 34 characters
};

// What StoreModelValue would do with value, and the model it would
// store, in model (zero-filled first; untouched but for that when
// NotStored).
ModelOutcome ExplainModelValue(std::string_view value,
                               char (&model)[sizeof(SysInfoRecord::Model)]) noexcept;

}  // namespace nimbrel::sysinfo
