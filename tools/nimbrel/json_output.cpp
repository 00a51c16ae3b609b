// SPDX-License-Identifier: MIT
#include "json_output.hpp"

#include "escape.hpp"
#include "record_fields.hpp"

namespace nimbrel::tool {

namespace {

// Where a text's original bytes are kept when its JSON string is not a
// copy of them: keyed by the JSON Pointer of the string in the device
// object, the bytes in hexadecimal.
class RawBytes {
public:
    void Note(const std::string& pointer, std::string_view bytes) {
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                object_[pointer] = HexBytes(bytes);
                return;
            }
        }
    }
    Json Take() { return std::move(object_); }

private:
    Json object_ = Json::object();
};

Json DeviceText(const DeviceView& device, std::string_view bytes, const std::string& pointer,
                RawBytes& raw) {
    raw.Note(pointer, bytes);
    return JsonText(device.decoder != nullptr ? device.decoder->Decode(bytes) : std::string(bytes));
}

Json IntegerValue(const SysInfoField& field, std::int32_t value) {
    switch (field.kind) {
        case FieldKind::kUnsetInteger: return value == -1 ? Json(nullptr) : Json(value);
        case FieldKind::kVersion:
            if (value == -1) {
                return nullptr;
            }
            return Json{{"value", value},
                        {"major", CapVersionMajor(value)},
                        {"minor", CapVersionMinor(value)}};
        case FieldKind::kTokenSet: return TokenSetJson(DecodeTokens(*field.tokens, value));
        case FieldKind::kText:
        case FieldKind::kInteger: break;
    }
    return value;
}

// All the channels of the record, every field of each.
Json ChannelsJson(const DeviceView& device, RawBytes& raw) {
    const SysInfoRecord& record = *device.record;
    Json channels = Json::array();
    for (int c = 0; c < NIMBREL_CHANNELS; ++c) {
        Json channel;
        channel["channel"] = c;
        const std::string at = "/channels/" + std::to_string(c) + "/";
        for (const SysInfoField& field : SysInfoFields()) {
            const std::string name(field.name);
            if (field.scope == FieldScope::kChannel) {
                channel[name] = field.kind == FieldKind::kText
                                    ? DeviceText(device, field.text(record, c, 0), at + name, raw)
                                    : IntegerValue(field, field.integer(record, c));
            } else if (field.scope == FieldScope::kPreset) {
                Json slots = Json::array();
                for (int p = 0; p < NIMBREL_PRESET_SLOTS; ++p) {
                    slots.push_back(DeviceText(device, field.text(record, c, p),
                                               at + name + "/" + std::to_string(p), raw));
                }
                channel[name] = std::move(slots);
            }
        }
        channels.push_back(std::move(channel));
    }
    return channels;
}

}  // namespace

Json JsonText(std::string_view text) {
    return ValidUtf8(text);
}

std::string DumpJson(const Json& document) {
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json TokenSetJson(const TokenSet& set) {
    Json tokens = Json::array();
    for (std::string_view token : set.tokens) {
        tokens.push_back(std::string(token));
    }
    return Json{{"value", set.value}, {"tokens", tokens}, {"otherBits", set.otherBits}};
}

Json DeviceJson(const DeviceView& device) {
    const SysInfoRecord& record = *device.record;
    RawBytes raw;
    Json object;
    bool channelsDone = false;
    for (const SysInfoField& field : SysInfoFields()) {
        const std::string name(field.name);
        if (field.scope != FieldScope::kDevice) {
            if (!channelsDone) {
                object["channels"] = ChannelsJson(device, raw);
                channelsDone = true;
            }
            continue;
        }
        object[name] = field.kind == FieldKind::kText
                           ? DeviceText(device, field.text(record, 0, 0), "/" + name, raw)
                           : IntegerValue(field, field.integer(record, 0));
        if (field.name == "Model") {
            const auto count = ShownChannelCount(record);
            object["channelCount"] = count ? Json(*count) : Json(nullptr);
        }
    }
    object["textEncoding"] = device.decoder != nullptr && !device.decoder->name().empty()
                                 ? Json(device.decoder->name())
                                 : Json(nullptr);
    object["rawBytes"] = raw.Take();
    return object;
}

Json FamilyJson(const FamilyView& family) {
    Json object;
    object["FriendlyName"] = JsonText(family.friendlyName);
    object["familyCode"] = JsonText(family.familyCode);
    for (const ServerParamField& field : ServerParamFields()) {
        const std::string name(field.name);
        if (field.kind == FieldKind::kText) {
            object[name] = JsonText(field.text(family.params));
        } else if (field.kind == FieldKind::kTokenSet) {
            object[name] = TokenSetJson(DecodeTokens(*field.tokens, field.integer(family.params)));
        } else {
            object[name] = field.integer(family.params);
        }
    }
    return object;
}

std::string SysInfoJson(const DeviceView& device) {
    return DumpJson(DeviceJson(device));
}

std::string LookupJson(const LookupView& view) {
    Json document;
    document["Model"] = view.model ? JsonText(*view.model) : Json(nullptr);
    document["family"] = FamilyJson(view.family);
    return DumpJson(document);
}

std::string ModelsJson() {
    Json prefixes = Json::array();
    for (const data::ModelFamilyRow& row : data::ModelFamilyTable) {
        prefixes.push_back(Json{{"modelPrefix", JsonText(FieldText(row.model))},
                                {"familyCode", JsonText(FieldText(row.family))}});
    }
    return DumpJson(Json{{"modelPrefixes", std::move(prefixes)}});
}

std::string VersionJson(const VersionView& version) {
    return DumpJson(Json{{"tool", version.tool}, {"library", version.library}});
}

std::string InspectJson(const InspectView& view) {
    Json comparison = nullptr;
    for (const CodecComparison& c : view.comparison) {
        comparison[std::string(c.deviceField)] = Json{{"both", TokenSetJson(c.both)},
                                                      {"deviceOnly", TokenSetJson(c.deviceOnly)},
                                                      {"familyOnly", TokenSetJson(c.familyOnly)}};
    }

    Json addresses = nullptr;
    if (view.addresses) {
        const AddressPart& a = *view.addresses;
        Json http = Json::object();
        for (const HttpAddressEntry& entry : a.http) {
            http[std::string(entry.field)] = JsonText(entry.address);
        }
        addresses["host"] = a.host;
        addresses["httpPort"] = a.httpPort ? Json(*a.httpPort) : Json(nullptr);
        addresses["rtsp"] = a.rtsp ? JsonText(*a.rtsp) : Json(nullptr);
        addresses["http"] = std::move(http);
    }

    Json document;
    document["device"] = DeviceJson(view.device);
    document["family"] = view.family ? FamilyJson(*view.family) : Json(nullptr);
    document["comparison"] = std::move(comparison);
    document["addresses"] = std::move(addresses);
    return DumpJson(document);
}

}  // namespace nimbrel::tool
