#include "catalogue/friendly_name.hpp"

#include <cstring>

#include "catalogue/catalogue_tables.hpp"
#include "catalogue/model_index.hpp"

namespace nimbrel::catalogue {

namespace {

// Characters taken from behind a special prefix.
constexpr std::size_t kSpecialTailLength = kFriendlyNameLength - kFamilyCodeLength;

static_assert(kSpecialRewriteMinLength == kSpecialPrefixLength + kSpecialTailLength);

}  // namespace

std::int32_t DeriveFriendlyName(const char* model, char* out,
                                LeadBytePredicate isLeadByte) noexcept {
    // Only the first 14 bytes decide; a long model is not measured further.
    const std::size_t length = BoundedTextLength(model, kSpecialRewriteMinLength);

    if (length >= kSpecialRewriteMinLength) {
        for (const auto& row : SpecialPrefixTable) {
            if (BeginsWith(model, row.prefix)) {
                std::memcpy(out, row.family, kFamilyCodeLength);
                const std::size_t tail =
                    CopyWholeCharacters(out + kFamilyCodeLength, model + kSpecialPrefixLength,
                                        kSpecialTailLength, isLeadByte);
                out[kFamilyCodeLength + tail] = '\0';
                return NIMBREL_OK;
            }
        }
    }

    if (length < kFriendlyNameLength) {
        return NIMBREL_E_NOT_FOUND;
    }
    if (FindModelRow(model) == kNoModelRow) {
        return NIMBREL_E_NOT_FOUND;
    }
    const std::size_t copied = CopyWholeCharacters(out, model, kFriendlyNameLength, isLeadByte);
    out[copied] = '\0';
    return NIMBREL_OK;
}

}  // namespace nimbrel::catalogue

int32_t NIMBREL_CALL Nimbrel_GetMappingFriendlyName(const char* deviceModel, char* nameBuffer) {
    return nimbrel::catalogue::DeriveFriendlyName(deviceModel, nameBuffer,
                                                  nimbrel::catalogue::IsSystemLeadByte);
}
