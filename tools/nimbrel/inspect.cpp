/*
 * Builds the view behind nimbrel inspect from one parsed record. The record is decoded first,
 * because the family is looked up by the decoded model, and the addresses then draw on the
 * device's RTSP values and the family's paths. A missing family or host leaves its part absent and
 * does not stop the rest.
 */
#include "inspect.hpp"

#include <cstring>

#include "url_text.hpp"

namespace nimbrel::tool {

namespace {

// The three parts of a device set against a family mask.  The masks hold
// the same bits, so the parts are plain bit operations.
CodecComparison Compare(std::int32_t device, std::int32_t family,
                        TokenSet (*decode)(std::int32_t)) {
    // Unsigned, so that the top bit is handled like the others. Device 6 against family 3 gives
    // both 2, deviceOnly 4 and familyOnly 1.
    const auto d = static_cast<std::uint32_t>(device);
    const auto f = static_cast<std::uint32_t>(family);
    return CodecComparison{decode(static_cast<std::int32_t>(d & f)),
                           decode(static_cast<std::int32_t>(d & ~f)),
                           decode(static_cast<std::int32_t>(f & ~d))};
}

std::optional<FamilyPart> FindFamily(const SysInfoView& device) {
    char friendlyName[NIMBREL_FRIENDLY_NAME_SIZE] = {};
    FamilyPart part;
    // Zero-filled, so that the bytes behind each copied text read as zero.
    std::memset(&part.params, 0, sizeof part.params);
    // The second call runs only when the first succeeded. A negative result from either, whatever
    // its cause, means no family.
    if (Nimbrel_GetMappingFriendlyName(device.model.c_str(), friendlyName) < 0 ||
        Nimbrel_GetParamForServer(device.model.c_str(), &part.params) < 0) {
        return std::nullopt;
    }
    part.friendlyName = FieldText(friendlyName);
    part.family = FamilyOfFriendlyName(part.friendlyName);
    // Needs params already filled, since the family side of each comparison is its mask.
    part.video = Compare(device.videoCodec.value, part.params.videoCodecMask, DecodeVideoCodecs);
    part.audio = Compare(device.audioCodec.value, part.params.audioCodecMask, DecodeAudioCodecs);
    return part;
}

AddressPart Addresses(const std::string& host, const SysInfoView& device,
                      const std::optional<FamilyPart>& family) {
    AddressPart part;
    part.host = host;
    if (const std::optional<std::int32_t> port = RtspPortOf(device.rtspPort)) {
        part.rtsp = RtspAddress(host, *port, device.rtspAccessName);
    }
    if (family) {
        for (const PathField& field : kPathFields) {
            const std::string path = FieldText(family->params.*field.member);
            if (!path.empty()) {
                // The entry's field only views the name, which is a literal in kPathFields and so
                // outlives the view.
                part.http.push_back(HttpAddressEntry{field.name, HttpAddress(host, path)});
            }
        }
    }
    return part;
}

}  // namespace

InspectView BuildInspectView(const SysInfoRecord& record, const std::optional<std::string>& host) {
    InspectView view;
    view.device = ViewSysInfo(record);
    view.family = FindFamily(view.device);
    if (host) {
        view.addresses = Addresses(*host, view.device, view.family);
    }
    return view;
}

}  // namespace nimbrel::tool
