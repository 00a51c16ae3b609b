#include "catalogue/server_param_lookup.hpp"

#include <cstring>

#include "catalogue/catalogue_tables.hpp"
#include "catalogue/friendly_name.hpp"

namespace nimbrel::catalogue {

namespace {

// The family code of the first model row that name begins with, or null.
const char* FindFamilyCode(const char* name) noexcept {
    for (const auto& row : ModelFamilyTable) {
        if (BeginsWith(name, row.model)) {
            return row.family;
        }
    }
    return nullptr;
}

// The parameter row whose name is family, or null.
const ServerParamRecord* FindFamilyParams(const char* family) noexcept {
    for (const auto& row : FamilyParamTable) {
        if (TextEquals(row.name, family)) {
            return &row;
        }
    }
    return nullptr;
}

// Copies a table text and its NUL; the bytes behind the NUL stay as they are.
template <std::size_t N>
void CopyTextField(char (&dst)[N], const char (&src)[N]) noexcept {
    std::memcpy(dst, src, BoundedTextLength(src, N - 1) + 1);
}

}  // namespace

std::int32_t LookupServerParams(const char* friendlyName, ServerParamRecord* params,
                                LeadBytePredicate isLeadByte) noexcept {
    const char* family = FindFamilyCode(friendlyName);
    const ServerParamRecord* row = family != nullptr ? FindFamilyParams(family) : nullptr;
    if (row == nullptr) {
        return NIMBREL_E_NOT_FOUND;
    }

    const std::size_t nameLength =
        CopyWholeCharacters(params->name, friendlyName, kRecordNameLength, isLeadByte);
    params->name[nameLength] = '\0';

    params->cameraNumber = row->cameraNumber;
    params->uartNumber = row->uartNumber;
    params->diNumber = row->diNumber;
    params->doNumber = row->doNumber;
    params->videoCodecMask = row->videoCodecMask;
    params->audioCodecMask = row->audioCodecMask;
    CopyTextField(params->mediaPath, row->mediaPath);
    CopyTextField(params->downstreamPath, row->downstreamPath);
    CopyTextField(params->upstreamPath, row->upstreamPath);
    CopyTextField(params->quadViewPath, row->quadViewPath);
    CopyTextField(params->cameraControlPath, row->cameraControlPath);
    CopyTextField(params->recallPath, row->recallPath);
    CopyTextField(params->presetPath, row->presetPath);
    CopyTextField(params->getDIPath, row->getDIPath);
    CopyTextField(params->setDOPath, row->setDOPath);
    CopyTextField(params->sendDataPath, row->sendDataPath);
    params->auxValue1 = row->auxValue1;
    CopyTextField(params->auxText, row->auxText);
    params->auxValue2 = row->auxValue2;
    params->auxValue3 = row->auxValue3;
    params->auxValue4 = row->auxValue4;
    params->auxValue5 = row->auxValue5;
    return NIMBREL_OK;
}

}  // namespace nimbrel::catalogue

int32_t NIMBREL_CALL Nimbrel_GetParamForServerByFriendlyName(const char* friendlyName,
                                                             ServerParamRecord* params) {
    return nimbrel::catalogue::LookupServerParams(friendlyName, params,
                                                  nimbrel::catalogue::IsSystemLeadByte);
}

int32_t NIMBREL_CALL Nimbrel_GetParamForServer(const char* deviceModel, ServerParamRecord* params) {
    using namespace nimbrel::catalogue;
    // Room for any derived name; the derivation writes at most 12 bytes.
    char friendlyName[20] = {};
    const std::int32_t derived = DeriveFriendlyName(deviceModel, friendlyName, IsSystemLeadByte);
    if (derived < 0) {
        return derived;
    }
    return LookupServerParams(friendlyName, params, IsSystemLeadByte);
}
