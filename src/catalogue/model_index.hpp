// SPDX-License-Identifier: MIT
// The first ModelFamilyTable row a name begins with, found without
// comparing the name with every row, and the FamilyParamTable row of each
// model row's family, resolved at compile time.  Both give exactly what a
// scan of the tables from row 0 gives: the rows are kept in buckets by
// their first six characters, a name is compared only with the rows of
// its bucket, and they are tried in row order.
#pragma once

#include <cstddef>

#include "data/catalogue_tables.hpp"

namespace nimbrel::catalogue {

// What FindModelRowByPrefix returns when no row matches.
inline constexpr std::size_t kNoModelRow = data::kModelFamilyRows;

// The first row of ModelFamilyTable whose model prefix begins name, or
// kNoModelRow.  name is taken as it is (no friendly name is derived from
// it) and is not read past its NUL.
std::size_t FindModelRowByPrefix(const char* name) noexcept;

// The parameter row of the family that model row modelRow names.
const ServerParamRecord& FamilyParamsOfModelRow(std::size_t modelRow) noexcept;

}  // namespace nimbrel::catalogue
