// SPDX-License-Identifier: MIT
// The exported entry points of the catalogue: friendly names, server
// parameters and the supported-model list.
#include "catalogue/friendly_name.hpp"
#include "catalogue/model_list.hpp"
#include "catalogue/server_param_lookup.hpp"
#include "common/code_page.hpp"
#include "data/limits.hpp"
#include "nimbrel.h"

using namespace nimbrel::catalogue;
using nimbrel::IsSystemLeadByte;

int32_t NIMBREL_CALL Nimbrel_GetMappingFriendlyName(const char* deviceModel, char* nameBuffer) {
    return DeriveFriendlyName(deviceModel, nameBuffer, IsSystemLeadByte);
}

int32_t NIMBREL_CALL Nimbrel_GetParamForServerByFriendlyName(const char* friendlyName,
                                                             ServerParamRecord* params) {
    return LookupServerParams(friendlyName, params, IsSystemLeadByte);
}

int32_t NIMBREL_CALL Nimbrel_GetParamForServer(const char* deviceModel, ServerParamRecord* params) {
    char friendlyName[nimbrel::data::kFriendlyNameBufferSize] = {};
    const std::int32_t derived = DeriveFriendlyName(deviceModel, friendlyName, IsSystemLeadByte);
    if (derived < 0) {
        return derived;
    }
    return LookupServerParams(friendlyName, params, IsSystemLeadByte);
}

int32_t NIMBREL_CALL Nimbrel_EnumerateSupportingMode(char*** list, int32_t* count) {
    return MakeModelList(list, count, StandardListAllocator());
}

int32_t NIMBREL_CALL Nimbrel_FreeFriendlyNameList(char*** list) {
    return ReleaseModelList(list, StandardListAllocator());
}
