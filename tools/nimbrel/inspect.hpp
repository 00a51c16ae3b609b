// SPDX-License-Identifier: MIT
// nimbrel inspect: one device text, the family its model maps to, what the
// device reports against what the family supports, and, given a host, the
// addresses to reach it at.  Built once and shared by both printers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nimbrel.h"
#include "views.hpp"

namespace nimbrel::tool {

// One codec set of the device against the family's mask of the same bits.
struct CodecComparison {
    std::string_view deviceField;  // VideoCodec or AudioCodec
    TokenSet both;                 // reported by the device and supported by the family
    TokenSet deviceOnly;           // reported by the device only
    TokenSet familyOnly;           // supported by the family only
};

struct HttpAddressEntry {
    std::string_view field;  // the path field of ServerParamRecord
    std::string address;
};

// The addresses for one host.  The RTSP address takes RTSPPort, or 554
// when the text gave none or 0; a port above 65535 (or below 0, which no
// text gives) cannot be reached, so then no RTSP address is made up.  One
// HTTP address per non-empty path of the family, with the HTTP port when
// one was given; none without a family.
struct AddressPart {
    std::string host;
    std::optional<std::int32_t> httpPort;
    std::optional<std::string> rtsp;
    std::vector<HttpAddressEntry> http;
};

struct InspectView {
    DeviceView device;
    std::optional<FamilyView> family;         // absent when the model is not in the catalogue
    std::vector<CodecComparison> comparison;  // one per codec set, with a family only
    std::optional<AddressPart> addresses;     // only when a host was given
};

// The family that Nimbrel_GetParamForServer finds for model, or none.
std::optional<FamilyView> FindFamily(const std::string& model);

// Why a model string has no family, in words a user can act on: too short
// (with the lookup by prefix to try), letters in the wrong case, or what a
// model string looks like.
std::string ModelMissReason(const std::string& model);

// host, when given, has been accepted by HostProblem, and httpPort by
// HttpPortProblem.
InspectView BuildInspectView(const DeviceView& device, const std::optional<std::string>& host,
                             std::optional<std::int32_t> httpPort);

}  // namespace nimbrel::tool
