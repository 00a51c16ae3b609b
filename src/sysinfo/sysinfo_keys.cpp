// SPDX-License-Identifier: MIT
#include "sysinfo/sysinfo_keys.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/catalogue_tables.hpp"
#include "data/limits.hpp"

namespace nimbrel::sysinfo {

namespace {

using data::kFamilyCodeLength;
using data::kModelCopyLength;
using data::kModelTailLength;
using data::kSpecialPrefixLength;

// What StoreModelValue does with a value.
enum class ModelStore {
    Rewrite,  // a special prefix: its family code and the value's tail
    Copy,     // at most 40 characters, copied as they are
    None,     // too long: the field keeps what it held
};

ModelStore ClassifyModelValue(std::string_view value,
                              const data::SpecialPrefixRow*& special) noexcept {
    for (const auto& row : data::SpecialPrefixTable) {
        if (value.starts_with(row.prefix)) {
            special = &row;
            return ModelStore::Rewrite;
        }
    }
    special = nullptr;
    return value.size() <= kModelCopyLength ? ModelStore::Copy : ModelStore::None;
}

}  // namespace

std::int32_t StoreModelValue(std::string_view value, SysInfoRecord& record) noexcept {
    char* model = record.Model;
    const data::SpecialPrefixRow* special = nullptr;
    switch (ClassifyModelValue(value, special)) {
        case ModelStore::Rewrite: {
            // Family code, then at most 34 characters from the tenth on,
            // then zeros over the rest of the first 40 bytes and the
            // terminating NUL, which is byte 40 when the result has 40
            // characters.
            const std::size_t tail =
                std::min(value.size() - kSpecialPrefixLength, kModelTailLength);
            std::memcpy(model, special->family, kFamilyCodeLength);
            std::memcpy(model + kFamilyCodeLength, value.data() + kSpecialPrefixLength, tail);
            std::memset(model + kFamilyCodeLength + tail, 0,
                        std::max<std::size_t>(kModelTailLength - tail, 1));
            break;
        }
        case ModelStore::Copy:
            // A plain model never writes byte 40: the host's zero keeps the
            // field terminated.
            std::memcpy(model, value.data(), value.size());
            std::memset(model + value.size(), 0, kModelCopyLength - value.size());
            break;
        case ModelStore::None: break;
    }
    return ChannelCountOfStoredModel(model);
}

bool ModelValueIsStored(std::string_view value) noexcept {
    const data::SpecialPrefixRow* special = nullptr;
    return ClassifyModelValue(value, special) != ModelStore::None;
}

}  // namespace nimbrel::sysinfo
