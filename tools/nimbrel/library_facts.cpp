// SPDX-License-Identifier: MIT
#include "library_facts.hpp"

#include <algorithm>

namespace nimbrel::tool {

std::vector<const data::TokenRow*> TokensInBitOrder(const data::TokenTable& tokens) {
    std::vector<const data::TokenRow*> rows;
    for (const data::TokenRow& row : tokens.rows) {
        rows.push_back(&row);
    }
    std::sort(rows.begin(), rows.end(), [](const data::TokenRow* a, const data::TokenRow* b) {
        return a->bitValue < b->bitValue;
    });
    return rows;
}

std::optional<std::string> FamilyCodeOfFriendlyName(const std::string& friendlyName) {
    const std::optional<std::size_t> row = core::FindModelRowByPrefix(friendlyName.c_str());
    if (!row) {
        return std::nullopt;
    }
    return std::string(data::ModelFamilyTable[*row].family);
}

}  // namespace nimbrel::tool
