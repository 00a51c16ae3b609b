// SPDX-License-Identifier: MIT
// What only the library knows, as the tool needs it beyond the tables it
// reads directly (core/nimbrel_core.hpp): a token table in bit order and
// the family a friendly name resolves to.  Answered by the library's own
// core, so the tool holds no second copy of a rule.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/nimbrel_core.hpp"

namespace nimbrel::tool {

// The rows of a token table in ascending bit order, the order in which a
// set's tokens are shown.
std::vector<const data::TokenRow*> TokensInBitOrder(const data::TokenTable& tokens);

// The family code of the row that the library's lookup takes for a
// friendly name, or nothing.
std::optional<std::string> FamilyCodeOfFriendlyName(const std::string& friendlyName);

}  // namespace nimbrel::tool
