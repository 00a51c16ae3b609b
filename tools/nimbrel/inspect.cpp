// SPDX-License-Identifier: MIT
#include "inspect.hpp"

#include <cstring>

#include "escape.hpp"
#include "library_facts.hpp"
#include "record_fields.hpp"
#include "url_text.hpp"

namespace nimbrel::tool {

namespace {

// The three parts of a device set against a family mask.  The masks hold
// the same bits, so the parts are plain bit operations.
CodecComparison Compare(std::string_view deviceField, const data::TokenTable& tokens,
                        std::int32_t device, std::int32_t family) {
    const auto d = static_cast<std::uint32_t>(device);
    const auto f = static_cast<std::uint32_t>(family);
    return CodecComparison{deviceField, DecodeTokens(tokens, static_cast<std::int32_t>(d & f)),
                           DecodeTokens(tokens, static_cast<std::int32_t>(d & ~f)),
                           DecodeTokens(tokens, static_cast<std::int32_t>(f & ~d))};
}

AddressPart Addresses(const std::string& host, std::optional<std::int32_t> httpPort,
                      const SysInfoRecord& record, const std::optional<FamilyView>& family) {
    AddressPart part;
    part.host = host;
    part.httpPort = httpPort;
    if (const std::optional<std::int32_t> port = RtspPortOf(record.RTSPPort)) {
        part.rtsp = RtspAddress(host, *port, FieldText(record.RTSPAccessName));
    }
    if (family) {
        for (const ServerParamField& field : ServerParamFields()) {
            if (!IsPathField(field)) {
                continue;
            }
            const std::string_view path = field.text(family->params);
            if (!path.empty()) {
                part.http.push_back(
                    HttpAddressEntry{field.name, HttpAddress(host, httpPort, path)});
            }
        }
    }
    return part;
}

}  // namespace

std::optional<FamilyView> FindFamily(const std::string& model) {
    char friendlyName[NIMBREL_FRIENDLY_NAME_SIZE] = {};
    FamilyView family;
    // Zero-filled, so that the bytes behind each copied text read as zero.
    std::memset(&family.params, 0, sizeof family.params);
    if (Nimbrel_GetMappingFriendlyName(model.c_str(), friendlyName) < 0 ||
        Nimbrel_GetParamForServer(model.c_str(), &family.params) < 0) {
        return std::nullopt;
    }
    family.friendlyName = std::string(FieldText(friendlyName));
    family.familyCode = FamilyCodeOfFriendlyName(family.friendlyName).value_or("");
    return family;
}

InspectView BuildInspectView(const DeviceView& device, const std::optional<std::string>& host,
                             std::optional<std::int32_t> httpPort) {
    const SysInfoRecord& record = *device.record;
    InspectView view;
    view.device = device;
    view.family = FindFamily(std::string(FieldText(record.Model)));
    if (view.family) {
        view.comparison.push_back(Compare("VideoCodec", data::kVideoCodecTokens, record.VideoCodec,
                                          view.family->params.videoCodecMask));
        view.comparison.push_back(Compare("AudioCodec", data::kAudioCodecTokens, record.AudioCodec,
                                          view.family->params.audioCodecMask));
    }
    if (host) {
        view.addresses = Addresses(*host, httpPort, record, view.family);
    }
    return view;
}

namespace {

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

// Why a model string has no family, in words a user can act on.
std::string ModelMissReason(const std::string& model) {
    const std::size_t length = data::kFriendlyNameLength;
    if (model.size() < length) {
        if (const auto family = FamilyCodeOfFriendlyName(model)) {
            return "a model string has at least " + std::to_string(length) +
                   " characters, and this one has " + std::to_string(model.size()) +
                   "; it begins with a known model prefix (family " + Quoted(*family) +
                   "): nimbrel lookup --by-friendly-name " + EscapeText(model) +
                   " looks it up as a prefix";
        }
    }
    const std::string upper = UpperCase(model);
    if (upper != model && FindFamily(upper)) {
        return "case counts: " + Quoted(upper) + " is known";
    }
    return "a model string is the device's Model value: at least " + std::to_string(length) +
           " characters, beginning with one of the model prefixes that nimbrel models lists";
}

}  // namespace nimbrel::tool
