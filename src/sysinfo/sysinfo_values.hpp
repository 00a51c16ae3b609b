// SPDX-License-Identifier: MIT
// Converting an accepted line's value and storing it into its field.
#pragma once

#include <string_view>

#include "data/key_table.hpp"
#include "data/limits.hpp"
#include "nimbrel.h"
#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_report.hpp"

namespace nimbrel::sysinfo {

// The token-list pieces of one line that added nothing, and the count of
// those that matched a token, collected for the line report.  A value of
// at most 297 characters has at most 297 commas, so at most 298 pieces.
struct DroppedPieces {
    static constexpr std::size_t kCapacity = data::kMaxLineLength;
    DroppedPiece pieces[kCapacity];
    std::size_t count = 0;
    std::size_t used = 0;
};

// What storing a value did.
enum class StoreResult {
    NotConverted,  // the field is left as it was
    Stored,        // the field holds the value as the text has it
    Cut,           // a text longer than its copy length: its first copyLength characters
    Stopped,       // a number above 2147483647: 2147483647
};

// Converts value, the trimmed value of an accepted line, by row's store
// kind and writes it into the field that row, channel and preset name.
// Says what it stored; NotConverted leaves the field as it was.  dropped,
// when not null, receives the token-list pieces that added nothing and
// counts those that matched.
StoreResult StoreSysInfoValue(std::string_view value, const data::SysInfoKeyRow& row,
                              KeyIndices indices, SysInfoRecord& record,
                              DroppedPieces* dropped = nullptr) noexcept;

}  // namespace nimbrel::sysinfo
