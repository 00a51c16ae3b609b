// SPDX-License-Identifier: MIT
#include "catalogue/server_param_lookup.hpp"

#include <cstdint>
#include <cstring>

#include "catalogue/model_index.hpp"
#include "data/catalogue_tables.hpp"
#include "data/limits.hpp"
#include "data/table_text.hpp"

namespace nimbrel::catalogue {

namespace {

// A table text and its NUL (every one is terminated inside its field:
// data/catalogue_table_checks.cpp); the bytes of the field behind the NUL stay as
// the caller had them.  Eight bytes at a time while they hold no NUL (the
// table's field is read whole words within its N bytes), then byte by byte
// up to and including the NUL: a dozen short texts cost less this way than
// a length and a call to memcpy each.
template <std::size_t N>
void CopyText(char (&dst)[N], const char (&src)[N]) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101U;
    constexpr std::uint64_t kHighs = 0x8080808080808080U;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= N; i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, src + i, sizeof word);
        if (((word - kOnes) & ~word & kHighs) != 0) {
            break;  // a NUL among these eight
        }
        std::memcpy(dst + i, &word, sizeof word);
    }
    while ((dst[i] = src[i]) != '\0') {
        ++i;
    }
}

}  // namespace

std::int32_t LookupServerParams(const char* friendlyName, ServerParamRecord* params,
                                LeadBytePredicate isLeadByte) noexcept {
    const std::size_t modelRow = FindModelRowByPrefix(friendlyName);
    if (modelRow == kNoModelRow) {
        return NIMBREL_E_NOT_FOUND;
    }
    const ServerParamRecord& row = FamilyParamsOfModelRow(modelRow);

    // A name that fits is stored byte for byte as passed in; only the cut
    // of a longer one keeps its characters whole.
    std::size_t nameLength = BoundedTextLength(friendlyName, data::kRecordNameLength + 1);
    if (nameLength <= data::kRecordNameLength) {
        std::memcpy(params->name, friendlyName, nameLength);
    } else {
        nameLength =
            CopyWholeCharacters(params->name, friendlyName, data::kRecordNameLength, isLeadByte);
    }
    params->name[nameLength] = '\0';

    params->cameraNumber = row.cameraNumber;
    params->uartNumber = row.uartNumber;
    params->diNumber = row.diNumber;
    params->doNumber = row.doNumber;
    params->videoCodecMask = row.videoCodecMask;
    params->audioCodecMask = row.audioCodecMask;
    for (const data::PathField& path : data::kPathFields) {
        CopyText(params->*path.field, row.*path.field);
    }
    params->auxValue1 = row.auxValue1;
    CopyText(params->auxText, row.auxText);
    params->auxValue2 = row.auxValue2;
    params->auxValue3 = row.auxValue3;
    params->auxValue4 = row.auxValue4;
    params->auxValue5 = row.auxValue5;
    return NIMBREL_OK;
}

}  // namespace nimbrel::catalogue
