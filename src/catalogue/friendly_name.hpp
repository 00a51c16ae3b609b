// SPDX-License-Identifier: MIT
// Friendly name derivation: the 11-character name that keys the family
// lookup, taken from a device's model string.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/code_page.hpp"
#include "nimbrel.h"

namespace nimbrel::catalogue {

// Derives the friendly name of model into out (at least data::kFriendlyNameLength + 1 bytes,
// data::kFriendlyNameBufferSize when a special prefix may be rewritten) and
// returns NIMBREL_OK; returns NIMBREL_E_NOT_FOUND and writes nothing when
// the model is not recognised.
std::int32_t DeriveFriendlyName(const char* model, char* out,
                                LeadBytePredicate isLeadByte) noexcept;

}  // namespace nimbrel::catalogue
