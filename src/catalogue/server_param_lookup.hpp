// SPDX-License-Identifier: MIT
// Server parameter lookup: a friendly name's family and that family's row
// of parameters, copied into the host's record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/code_page.hpp"
#include "nimbrel.h"

namespace nimbrel::catalogue {

// Fills params from the family of the first model prefix that friendlyName
// begins with and returns NIMBREL_OK; name receives friendlyName, cut to 39
// characters when longer.  Returns NIMBREL_E_NOT_FOUND with params
// untouched when no prefix matches.
std::int32_t LookupServerParams(const char* friendlyName, ServerParamRecord* params,
                                LeadBytePredicate isLeadByte) noexcept;

}  // namespace nimbrel::catalogue
