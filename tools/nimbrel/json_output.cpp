/*
 * Turns the views into JSON text. Each printer builds an ordered_json tree, in which keys print in
 * the order they are inserted, and passes it to Dump for the final text. Small helpers give token
 * sets, channels and optional values the same form in the commands that share them. Absent values
 * become null in some places and a missing key in others, so a change to either alters what
 * readers of the output see.
 */
#include "json_output.hpp"

#include <nlohmann/json.hpp>

namespace nimbrel::tool {

namespace {

using nlohmann::ordered_json;

// Device texts are 8-bit and need not be UTF-8: a byte that is not part
// of a valid UTF-8 sequence is written as U+FFFD rather than failing.
std::string Dump(const ordered_json& document) {
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

ordered_json TokenSetJson(const TokenSet& set) {
    // Made an array explicitly: a default value is null, so a set without named bits would print
    // null instead of [].
    ordered_json tokens = ordered_json::array();
    for (std::string_view token : set.tokens) {
        tokens.push_back(std::string(token));
    }
    return ordered_json{{"value", set.value}, {"tokens", tokens}, {"otherBits", set.otherBits}};
}

// Keeps an absent value apart from a real zero: nullopt prints null, while an optional holding 0
// prints 0. Both branches are spelled as ordered_json to give the conditional one type.
template <typename T>
ordered_json OrNull(const std::optional<T>& value) {
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

// An unset Location or PTZEnabled leaves its key out, whereas Preset is present even when it is an
// empty array. The channel number is written out because channels with nothing set are missing
// from the list, so a position in the array does not identify a channel.
ordered_json ChannelsJson(const std::vector<ChannelEntry>& channels) {
    ordered_json list = ordered_json::array();
    for (const ChannelEntry& channel : channels) {
        ordered_json entry{{"channel", channel.channel}};
        if (channel.location) {
            entry["Location"] = *channel.location;
        }
        if (channel.ptzEnabled) {
            entry["PTZEnabled"] = *channel.ptzEnabled;
        }
        ordered_json presets = ordered_json::array();
        for (const PresetEntry& preset : channel.presets) {
            // Empty slots were dropped earlier, so the slot number travels with the name: names in
            // slots 0 and 2 give two objects with slot 0 and slot 2.
            presets.push_back(ordered_json{{"slot", preset.slot}, {"name", preset.name}});
        }
        entry["Preset"] = presets;
        list.push_back(entry);
    }
    return list;
}

ordered_json ComparisonJson(const CodecComparison& comparison) {
    return ordered_json{{"both", TokenSetJson(comparison.both)},
                        {"deviceOnly", TokenSetJson(comparison.deviceOnly)},
                        {"familyOnly", TokenSetJson(comparison.familyOnly)}};
}

}  // namespace

std::string SysInfoJson(const SysInfoView& view) {
    // Stays null when the text gave no version. A value of 65538 (0x00010002) prints as value
    // 65538, major 1, minor 2.
    ordered_json capVersion = nullptr;
    if (view.capVersion) {
        capVersion = ordered_json{{"value", *view.capVersion},
                                  {"major", CapVersionMajor(*view.capVersion)},
                                  {"minor", CapVersionMinor(*view.capVersion)}};
    }

    ordered_json document;
    // The order of these assignments is the order of the keys in the output.
    document["Model"] = view.model;
    document["channelCount"] = OrNull(view.channelCount);
    document["HostName"] = view.hostName;
    document["channels"] = ChannelsJson(view.channels);
    document["RTSPPort"] = view.rtspPort;
    document["RTSPAccessName"] = view.rtspAccessName;
    document["CameraNumber"] = view.cameraNumber;
    document["UartNumber"] = view.uartNumber;
    document["DINumber"] = view.diNumber;
    document["DONumber"] = view.doNumber;
    document["CapVersion"] = capVersion;
    document["Event"] = OrNull(view.event);
    document["MotionDetectionMethod"] = view.motionDetectionMethod;
    document["VideoCodec"] = TokenSetJson(view.videoCodec);
    document["AudioCodec"] = TokenSetJson(view.audioCodec);
    document["StreamingProtocol"] = TokenSetJson(view.streamingProtocol);
    return Dump(document);
}

std::string LookupJson(const LookupView& view) {
    const ServerParamRecord& p = view.params;
    ordered_json params;
    params["name"] = FieldText(p.name);
    params["cameraNumber"] = p.cameraNumber;
    params["uartNumber"] = p.uartNumber;
    params["diNumber"] = p.diNumber;
    params["doNumber"] = p.doNumber;
    params["videoCodecMask"] = TokenSetJson(DecodeVideoCodecs(p.videoCodecMask));
    params["audioCodecMask"] = TokenSetJson(DecodeAudioCodecs(p.audioCodecMask));
    // Empty paths are written too, as "", so params has the same keys for each family; inspect's
    // http object leaves them out.
    for (const PathField& field : kPathFields) {
        params[field.name] = FieldText(p.*field.member);
    }
    params["auxValue1"] = p.auxValue1;
    params["auxText"] = FieldText(p.auxText);
    params["auxValue2"] = p.auxValue2;
    params["auxValue3"] = p.auxValue3;
    params["auxValue4"] = p.auxValue4;
    params["auxValue5"] = p.auxValue5;

    ordered_json document;
    // After a lookup by friendly name there is no model, and the key is left out rather than set
    // to null.
    if (view.model) {
        document["model"] = *view.model;
    }
    document["friendlyName"] = view.friendlyName;
    document["family"] = view.family;
    document["params"] = params;
    return Dump(document);
}

std::string ModelsJson(const std::vector<ModelEntry>& models) {
    // An explicit array, so an empty list prints [] and not null.
    ordered_json document = ordered_json::array();
    for (const ModelEntry& entry : models) {
        document.push_back(ordered_json{{"model", entry.model}, {"family", entry.family}});
    }
    return Dump(document);
}

std::string VersionJson(const VersionView& version) {
    return Dump(ordered_json{{"tool", version.tool}, {"library", version.library}});
}

std::string InspectJson(const InspectView& view) {
    const SysInfoView& d = view.device;
    ordered_json device;
    device["Model"] = d.model;
    device["HostName"] = d.hostName;
    device["channelCount"] = OrNull(d.channelCount);
    device["channels"] = ChannelsJson(d.channels);
    // The same table drives this loop and the family's below, which keeps the counts in step; only
    // the key differs, as in CameraNumber here and cameraNumber there.
    for (const CountField& field : kCountFields) {
        device[field.deviceName] = d.*field.device;
    }
    device["VideoCodec"] = TokenSetJson(d.videoCodec);
    device["AudioCodec"] = TokenSetJson(d.audioCodec);
    device["StreamingProtocol"] = TokenSetJson(d.streamingProtocol);

    // Both start as null, and the first assignment by key turns a null into an object. Without a
    // family nothing is assigned, so both print as null.
    ordered_json family = nullptr;
    ordered_json comparison = nullptr;
    if (view.family) {
        const FamilyPart& f = *view.family;
        family["friendlyName"] = f.friendlyName;
        family["family"] = f.family;
        for (const CountField& field : kCountFields) {
            family[field.familyName] = f.params.*field.family;
        }
        // The full mask is printed beside the comparison, which splits the same bits into both and
        // familyOnly.
        family["videoCodecMask"] = TokenSetJson(DecodeVideoCodecs(f.params.videoCodecMask));
        family["audioCodecMask"] = TokenSetJson(DecodeAudioCodecs(f.params.audioCodecMask));
        comparison["VideoCodec"] = ComparisonJson(f.video);
        comparison["AudioCodec"] = ComparisonJson(f.audio);
    }

    ordered_json addresses = nullptr;
    if (view.addresses) {
        const AddressPart& a = *view.addresses;
        // Starts as an empty object, so that a host without any family path prints {} here; null
        // is kept for the case where no host was given, when addresses as a whole is null.
        ordered_json http = ordered_json::object();
        for (const HttpAddressEntry& entry : a.http) {
            http[std::string(entry.field)] = entry.address;
        }
        addresses["host"] = a.host;
        // Null when no RTSP address could be formed for the device's port.
        addresses["rtsp"] = OrNull(a.rtsp);
        addresses["http"] = http;
    }

    ordered_json document;
    // These four keys are present whatever was found, so a reader can test a part for null without
    // first checking that its key exists.
    document["device"] = device;
    document["family"] = family;
    document["comparison"] = comparison;
    document["addresses"] = addresses;
    return Dump(document);
}

}  // namespace nimbrel::tool
