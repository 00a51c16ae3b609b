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

// Writes what a Model line stores into model, the first 40 bytes of a
// Model field (and byte 40 when a rewritten model has 40 characters), and
// says how.
ModelOutcome StoreModelInto(std::string_view value, char* model) noexcept {
    const data::SpecialPrefixRow* special = nullptr;
    switch (ClassifyModelValue(value, special)) {
        case ModelStore::Rewrite: {
            // Family code, then at most 34 characters from the tenth on,
            // then zeros over the rest of the first 40 bytes and the
            // terminating NUL, which is byte 40 when the result has 40
            // characters.
            const std::size_t rest = value.size() - kSpecialPrefixLength;
            const std::size_t tail = std::min(rest, kModelTailLength);
            std::memcpy(model, special->family, kFamilyCodeLength);
            std::memcpy(model + kFamilyCodeLength, value.data() + kSpecialPrefixLength, tail);
            std::memset(model + kFamilyCodeLength + tail, 0,
                        std::max<std::size_t>(kModelTailLength - tail, 1));
            return tail < rest ? ModelOutcome::RewrittenAndCut : ModelOutcome::Rewritten;
        }
        case ModelStore::Copy:
            // A plain model never writes byte 40: the host's zero keeps the
            // field terminated.
            std::memcpy(model, value.data(), value.size());
            std::memset(model + value.size(), 0, kModelCopyLength - value.size());
            return ModelOutcome::Copied;
        case ModelStore::None: break;
    }
    return ModelOutcome::NotStored;
}

std::int32_t StoreModelValue(std::string_view value, SysInfoRecord& record) noexcept {
    static_cast<void>(StoreModelInto(value, record.Model));
    return ChannelCountOfStoredModel(record.Model);
}

ModelOutcome ExplainModelValue(std::string_view value,
                               char (&model)[sizeof(SysInfoRecord::Model)]) noexcept {
    std::memset(model, 0, sizeof model);
    return StoreModelInto(value, model);
}

}  // namespace nimbrel::sysinfo
