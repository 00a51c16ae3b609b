// SPDX-License-Identifier: MIT
//
// The library's core as its own tools see it: the one internal interface
// the nimbrel tool includes besides the public header.  It gives the tool
// the library's tables as they are compiled in (data/: the key table, the
// token tables, the catalogue, the limits and the line verdicts) and the
// few answers only the library's code can give: a model's channel count,
// the model row a friendly name resolves to, and how the parser treated
// each line of a text.  Everything else the tool asks the exported
// functions, as any host does.
//
// No exceptions, no heap: every answer points into constant tables or
// into the caller's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "data/catalogue_tables.hpp"
#include "data/key_table.hpp"
#include "data/limits.hpp"
#include "data/line_verdicts.hpp"
#include "data/token_tables.hpp"
#include "nimbrel.h"
#include "sysinfo/sysinfo_report.hpp"

namespace nimbrel::core {

// The parser's line report (sysinfo/sysinfo_report.hpp).
using sysinfo::DroppedPiece;
using sysinfo::LineReport;
using sysinfo::LineVisitor;
using sysinfo::TextReport;

// The channel count the parser derives from a stored Model: the fourth
// character as a hexadecimal digit, 1 when it is none; 0 for an empty model.
std::int32_t ChannelCountOfModel(const char* model) noexcept;

// The first row of data::ModelFamilyTable whose model prefix begins name,
// as Nimbrel_GetParamForServerByFriendlyName finds it, or none.  name is
// taken as it is: no friendly name is derived from it first.
std::optional<std::size_t> FindModelRowByPrefix(const char* name) noexcept;

// Parses text into record exactly as Nimbrel_ParseSysInfo does (record as
// that function expects it, zero-filled by the caller) and calls visit for
// each line, in text order, with what the parser made of it.
TextReport ExplainSysInfo(const char* text, SysInfoRecord* record, LineVisitor visit,
                          void* context) noexcept;

}  // namespace nimbrel::core
