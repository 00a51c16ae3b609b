// SPDX-License-Identifier: MIT
#include "views.hpp"

#include "library_facts.hpp"
#include "record_fields.hpp"

namespace nimbrel::tool {

TokenSet DecodeTokens(const data::TokenTable& tokens, std::int32_t value) {
    TokenSet set;
    set.value = value;
    auto bits = static_cast<std::uint32_t>(value);
    for (const data::TokenRow* token : TokensInBitOrder(tokens)) {
        const auto bit = static_cast<std::uint32_t>(token->bitValue);
        if ((bits & bit) != 0) {
            set.tokens.push_back(FieldText(token->token));
            bits &= ~bit;
        }
    }
    set.otherBits = bits;
    return set;
}

std::optional<std::int32_t> ShownChannelCount(const SysInfoRecord& record) {
    if (record.Model[0] == '\0') {
        return std::nullopt;
    }
    return core::ChannelCountOfModel(record.Model);
}

}  // namespace nimbrel::tool
