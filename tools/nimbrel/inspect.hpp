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
#include "record_view.hpp"

namespace nimbrel::tool {

// One codec set of the device against the family's mask of the same bits.
struct CodecComparison {
    TokenSet both;        // reported by the device and supported by the family
    TokenSet deviceOnly;  // reported by the device only
    TokenSet familyOnly;  // supported by the family only
};

// The family that the device's Model maps to, as Nimbrel_GetParamForServer
// finds it, and the device's codecs held against it.
struct FamilyPart {
    std::string friendlyName;
    std::string family;
    ServerParamRecord params{};
    CodecComparison video;
    CodecComparison audio;
};

// Counts that the device reports and the family lists side by side.
struct CountField {
    const char* deviceName;
    std::int32_t SysInfoView::*device;
    const char* familyName;
    std::int32_t ServerParamRecord::*family;
};

inline constexpr CountField kCountFields[] = {
    {"CameraNumber", &SysInfoView::cameraNumber, "cameraNumber", &ServerParamRecord::cameraNumber},
    {"UartNumber", &SysInfoView::uartNumber, "uartNumber", &ServerParamRecord::uartNumber},
    {"DINumber", &SysInfoView::diNumber, "diNumber", &ServerParamRecord::diNumber},
    {"DONumber", &SysInfoView::doNumber, "doNumber", &ServerParamRecord::doNumber},
};

struct HttpAddressEntry {
    std::string_view field;  // the path field of ServerParamRecord
    std::string address;
};

// The addresses for one host.  The RTSP address takes RTSPPort, or 554
// when the text gave none or 0; a port above 65535 (or below 0, which no
// text gives) cannot be reached, so then no RTSP address is made up.  One
// HTTP address per non-empty path of the family; none without a family.
struct AddressPart {
    std::string host;
    std::optional<std::string> rtsp;
    std::vector<HttpAddressEntry> http;
};

struct InspectView {
    SysInfoView device;
    std::optional<FamilyPart> family;      // absent when the model is not in the catalogue
    std::optional<AddressPart> addresses;  // only when a host was given
};

// host, when given, has been accepted by HostProblem.
InspectView BuildInspectView(const SysInfoRecord& record, const std::optional<std::string>& host);

}  // namespace nimbrel::tool
