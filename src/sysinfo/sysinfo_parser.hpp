// SPDX-License-Identifier: MIT
// Parsing a device's text into its record, with or without a report of
// what became of each line.  Both run the same per-line code.
#pragma once

#include "nimbrel.h"
#include "sysinfo/sysinfo_report.hpp"

namespace nimbrel::sysinfo {

// Writes the record's defaults, then stores every line the two passes
// take.  record is zero-filled by the caller.
void ParseSysInfo(const char* text, SysInfoRecord& record) noexcept;

// The same parse, calling visit for every line in text order.
TextReport ExplainSysInfo(const char* text, SysInfoRecord& record, LineVisitor visit,
                          void* context) noexcept;

}  // namespace nimbrel::sysinfo
