// SPDX-License-Identifier: MIT
// What the library's times are measured against.  The floor is the least
// work any parser or lookup must do; the alternative is how a host would
// parse the same text with a common INI reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nimbrel.h"

namespace nimbrel::bench {

// Parse floor: the record's defaults, written by the library's own
// InitSysInfoRecord, then two memchr passes over text that only find the
// line ends.  Returns the number of line ends seen.
std::size_t FloorParse(const char* text, std::size_t size, SysInfoRecord& record) noexcept;

// Lookup floor: the length of the model, then one record's 496 bytes.
std::size_t FloorLookup(const char* model, ServerParamRecord& params) noexcept;

// Model list floor: the allocations and copies of a list of NIMBREL_MODEL_COUNT names of
// 20 bytes, then their release.
std::int32_t FloorModelList() noexcept;

// The alternative: the record's defaults, then the INI reader's pass over
// text with a handler that finds each key among the 17 and stores its
// value into the same fields.
int IniParse(const char* text, SysInfoRecord& record) noexcept;

}  // namespace nimbrel::bench
