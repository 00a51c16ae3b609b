// SPDX-License-Identifier: MIT
// What the commands show, decoded once and shared by the text and the
// JSON printers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nimbrel_core.hpp"
#include "nimbrel.h"
#include "text_encoding.hpp"

namespace nimbrel::tool {

// A codec or protocol set: the raw value, the names of the token bits it
// holds in ascending bit order, and any bits that no token names (a token
// given twice adds its bit twice, which can carry into such bits).
struct TokenSet {
    std::int32_t value = 0;
    std::vector<std::string_view> tokens;
    std::uint32_t otherBits = 0;
};

TokenSet DecodeTokens(const data::TokenTable& tokens, std::int32_t value);

// A parsed device text and how its texts are shown.
struct DeviceView {
    const SysInfoRecord* record = nullptr;
    const TextDecoder* decoder = nullptr;
};

// The channel count shown for a record.  An empty Model cannot tell "no
// Model line" (count 0) from an empty or refused one (count 1), so it gives
// no count at all.
std::optional<std::int32_t> ShownChannelCount(const SysInfoRecord& record);

// A family found in the catalogue: the friendly name the lookup went
// through, the family code of its row and the filled record.
struct FamilyView {
    std::string friendlyName;
    std::string familyCode;
    ServerParamRecord params{};
};

// A successful lookup: the model string asked for (none for a lookup by
// friendly name) and its family.
struct LookupView {
    std::optional<std::string> model;
    FamilyView family;
};

// The version the tool was built as and the one the loaded library reports.
struct VersionView {
    std::string tool;
    std::string library;
};

}  // namespace nimbrel::tool
