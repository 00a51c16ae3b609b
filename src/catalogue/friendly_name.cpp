// SPDX-License-Identifier: MIT
#include "catalogue/friendly_name.hpp"

#include <cstring>

#include "catalogue/model_index.hpp"
#include "data/catalogue_tables.hpp"
#include "data/limits.hpp"
#include "data/table_text.hpp"

namespace nimbrel::catalogue {

namespace {

using data::kFamilyCodeLength;
using data::kFriendlyNameLength;
using data::kSpecialPrefixLength;
using data::kSpecialRewriteMinLength;

// Characters taken from behind a special prefix.
constexpr std::size_t kSpecialTailLength = kFriendlyNameLength - kFamilyCodeLength;

// Every name is written as 11 bytes and a NUL.  A lead byte that would have
// been the last byte copied is written as a NUL, and the NUL behind the 11
// bytes is still written, so a shorter name is followed by two NULs.
void TerminateName(char* out, std::size_t length) noexcept {
    std::memset(out + length, 0, kFriendlyNameLength + 1 - length);
}

}  // namespace

std::int32_t DeriveFriendlyName(const char* model, char* out,
                                LeadBytePredicate isLeadByte) noexcept {
    // Only the first 14 bytes decide; a long model is not measured further.
    const std::size_t length = BoundedTextLength(model, kSpecialRewriteMinLength);

    if (length >= kSpecialRewriteMinLength) {
        for (const auto& row : data::SpecialPrefixTable) {
            if (BeginsWith(model, row.prefix)) {
                std::memcpy(out, row.family, kFamilyCodeLength);
                const std::size_t tail =
                    CopyWholeCharacters(out + kFamilyCodeLength, model + kSpecialPrefixLength,
                                        kSpecialTailLength, isLeadByte);
                TerminateName(out, kFamilyCodeLength + tail);
                return NIMBREL_OK;
            }
        }
    }

    if (length < kFriendlyNameLength) {
        return NIMBREL_E_NOT_FOUND;
    }
    if (FindModelRowByPrefix(model) == kNoModelRow) {
        return NIMBREL_E_NOT_FOUND;
    }
    const std::size_t copied = CopyWholeCharacters(out, model, kFriendlyNameLength, isLeadByte);
    TerminateName(out, copied);
    return NIMBREL_OK;
}

}  // namespace nimbrel::catalogue
