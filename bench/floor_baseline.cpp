// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <cstring>

#include "baselines.hpp"
#include "sysinfo/sysinfo_record.hpp"

namespace nimbrel::bench {

namespace {

// One family row, standing for the table row a lookup copies.
const ServerParamRecord kFloorRow = [] {
    ServerParamRecord row{};
    std::memcpy(row.name, "KM5475", 7);
    std::memcpy(row.mediaPath, "/cgi-bin/video.jpg", 19);
    row.cameraNumber = 4;
    return row;
}();

constexpr std::size_t kListEntries = NIMBREL_MODEL_COUNT;
constexpr std::size_t kListEntrySize = 20;

}  // namespace

std::size_t FloorParse(const char* text, std::size_t size, SysInfoRecord& record) noexcept {
    nimbrel::sysinfo::InitSysInfoRecord(record);  // the very defaults a parse writes
    std::size_t lineEnds = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const char* p = text;
        const char* end = text + size;
        while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            ++lineEnds;
            p = static_cast<const char*>(found) + 1;
        }
    }
    return lineEnds;
}

std::size_t FloorLookup(const char* model, ServerParamRecord& params) noexcept {
    const std::size_t length = std::strlen(model);
    std::memcpy(&params, &kFloorRow, sizeof params);
    return length;
}

std::int32_t FloorModelList() noexcept {
    auto** list = static_cast<char**>(std::malloc(kListEntries * sizeof(char*)));
    if (list == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < kListEntries; ++i) {
        list[i] = static_cast<char*>(std::malloc(kListEntrySize));
        if (list[i] != nullptr) {
            std::memcpy(list[i], kFloorRow.name, kListEntrySize);
        }
    }
    for (std::size_t i = 0; i < kListEntries; ++i) {
        std::free(list[i]);
    }
    std::free(static_cast<void*>(list));
    return static_cast<std::int32_t>(kListEntries);
}

}  // namespace nimbrel::bench
