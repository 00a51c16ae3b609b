// Converting an accepted line's value and storing it into its field.
#pragma once

#include <string_view>

#include "nimbrel.h"
#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_lines.hpp"

namespace nimbrel::sysinfo {

// Characters a token-list piece may have before trimming; a longer piece
// matches nothing.
inline constexpr std::size_t kTokenPieceSize = 20;

// Converts value, the trimmed value of an accepted line, by row's store
// kind and writes it into the field that row, channel and preset name.  A
// value that does not convert leaves the field as it was.
void StoreSysInfoValue(std::string_view value, const SysInfoKeyRow& row, KeyIndices indices,
                       SysInfoRecord& record) noexcept;

}  // namespace nimbrel::sysinfo
