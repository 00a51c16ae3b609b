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

// The token-list pieces of one line that added nothing, collected for the
// line report.  A piece that is dropped has a character and a comma or
// the line's end behind it, so a line of at most 298 characters has at
// most 149 of them.
struct DroppedPieces {
    static constexpr std::size_t kCapacity = (data::kMaxLineLength + 1) / 2;
    DroppedPiece pieces[kCapacity];
    std::size_t count = 0;
};

// Converts value, the trimmed value of an accepted line, by row's store
// kind and writes it into the field that row, channel and preset name.
// Returns false, leaving the field as it was, when the value does not
// convert.  dropped, when not null, receives the token-list pieces that
// added nothing.
bool StoreSysInfoValue(std::string_view value, const data::SysInfoKeyRow& row, KeyIndices indices,
                       SysInfoRecord& record, DroppedPieces* dropped = nullptr) noexcept;

}  // namespace nimbrel::sysinfo
