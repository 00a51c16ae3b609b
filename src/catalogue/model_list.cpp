// SPDX-License-Identifier: MIT
#include "catalogue/model_list.hpp"

#include <cstdlib>
#include <cstring>

#include "data/catalogue_tables.hpp"
#include "data/table_text.hpp"
#include "nimbrel.h"

namespace nimbrel::catalogue {

namespace {

void* StandardAllocate(std::size_t size) noexcept {
    return std::malloc(size);
}
void StandardRelease(void* block) noexcept {
    std::free(block);
}

constexpr ListAllocator kStandardAllocator{StandardAllocate, StandardRelease};

// Releases every non-null entry and then the array itself.
void ReleaseEntries(char** entries, const ListAllocator& allocator) noexcept {
    for (std::size_t i = 0; i < data::kModelFamilyRows; ++i) {
        if (entries[i] != nullptr) {
            allocator.release(entries[i]);
        }
    }
    allocator.release(static_cast<void*>(entries));
}

}  // namespace

const ListAllocator& StandardListAllocator() noexcept {
    return kStandardAllocator;
}

std::int32_t MakeModelList(char*** list, std::int32_t* count,
                           const ListAllocator& allocator) noexcept {
    auto** entries =
        static_cast<char**>(allocator.allocate(data::kModelFamilyRows * sizeof(char*)));
    if (entries == nullptr) {
        return NIMBREL_E_OUT_OF_MEMORY;
    }
    for (std::size_t i = 0; i < data::kModelFamilyRows; ++i) {
        entries[i] = nullptr;
    }
    for (std::size_t i = 0; i < data::kModelFamilyRows; ++i) {
        auto* entry = static_cast<char*>(allocator.allocate(NIMBREL_MODEL_NAME_SIZE));
        if (entry == nullptr) {
            ReleaseEntries(entries, allocator);
            return NIMBREL_E_OUT_OF_MEMORY;
        }
        std::memset(entry, 0, NIMBREL_MODEL_NAME_SIZE);
        std::memcpy(entry, data::ModelFamilyTable[i].model,
                    TextLength(data::ModelFamilyTable[i].model));
        entries[i] = entry;
    }
    *list = entries;
    *count = static_cast<std::int32_t>(data::kModelFamilyRows);
    return NIMBREL_OK;
}

std::int32_t ReleaseModelList(char*** list, const ListAllocator& allocator) noexcept {
    if (*list == nullptr) {
        return NIMBREL_OK;
    }
    ReleaseEntries(*list, allocator);
    *list = nullptr;
    return NIMBREL_OK;
}

}  // namespace nimbrel::catalogue
