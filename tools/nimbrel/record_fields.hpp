// SPDX-License-Identifier: MIT
// One list of fields per record.  The text and JSON printers walk these
// lists, and the tests derive the keys they expect from them, so a field
// is named in one place.  The fields of SysInfoRecord are the library's key
// table (data/key_table.hpp) in the order the tool shows them: name, kind,
// scope, tokens and place in the record all come from the key's row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/nimbrel_core.hpp"
#include "nimbrel.h"

namespace nimbrel::tool {

// The bytes of a fixed text field before its first NUL, never more than
// the field holds: a full field without a terminator yields all N bytes.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return {field, BoundedTextLength(field, N)};
}

enum class FieldKind {
    kText,          // a bounded text, empty when the text gave none
    kInteger,       // an integer the record always holds
    kUnsetInteger,  // an integer whose default -1 means "not given"
    kVersion,       // CapVersion: (major << 16) + minor, -1 when not given
    kTokenSet,      // a codec or protocol set; token names from tokens
};

// Where a field of SysInfoRecord lives: once in the record, once per
// channel, or once per preset slot of each channel.
enum class FieldScope { kDevice, kChannel, kPreset };

struct SysInfoField {
    std::string_view name;  // the C field name, which is also the key of the text
    FieldKind kind;
    FieldScope scope;
    const data::TokenTable* tokens;  // for kTokenSet
    const data::SysInfoKeyRow* row;  // the key's row, which says where the field lies

    // The text of a text field, of channel and slot where the field has them.
    std::string_view text(const SysInfoRecord& record, int channel, int slot) const;
    // The number of a number field, of channel where the field has one.
    std::int32_t integer(const SysInfoRecord& record, int channel) const;
};

std::span<const SysInfoField> SysInfoFields();

struct ServerParamField {
    std::string_view name;           // the C field name
    FieldKind kind;                  // kText, kInteger or kTokenSet
    const data::TokenTable* tokens;  // for kTokenSet
    std::string_view (*text)(const ServerParamRecord& record);
    std::int32_t (*integer)(const ServerParamRecord& record);
};

std::span<const ServerParamField> ServerParamFields();

// Whether the field is one of the family's HTTP paths, as the library's
// own list of path fields says.
bool IsPathField(const ServerParamField& field);

// The counts a device reports and its family lists, named in each record.
struct CountPair {
    std::string_view device;  // a field of SysInfoRecord
    std::string_view family;  // the same count in ServerParamRecord
};

std::span<const CountPair> CountPairs();

const SysInfoField& SysInfoFieldNamed(std::string_view name);
const ServerParamField& ServerParamFieldNamed(std::string_view name);

// CapVersion holds (major << 16) + minor.
inline std::int32_t CapVersionMajor(std::int32_t value) {
    return value >> 16;
}
inline std::int32_t CapVersionMinor(std::int32_t value) {
    return value & 0xFFFF;
}

// CapVersion as a text would give it, four digits, and as major.minor:
// "0102 (1.2)".  A value no text gives (a part above 99) is shown as the
// stored number.
std::string CapVersionText(std::int32_t value);

}  // namespace nimbrel::tool
