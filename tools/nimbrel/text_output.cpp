// SPDX-License-Identifier: MIT
#include "text_output.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "escape.hpp"
#include "record_fields.hpp"

namespace nimbrel::tool {

namespace {

// Labels are padded to this column; the longest, MotionDetectionMethod,
// leaves two blanks.
constexpr std::size_t kValueColumn = 23;

// The label, indented, and the blanks up to the value column.
void Label(std::string& out, std::size_t indent, std::string_view label) {
    out.append(indent, ' ');
    out.append(label);
    const std::size_t used = indent + label.size();
    // A label that reaches or passes the value column still gets one blank, so label and value
    // never run together. VideoCodec at indent 2 uses 12 columns and gets 11 blanks;
    // MotionDetectionMethod at indent 2 uses all 23 and gets one.
    out.append(used < kValueColumn ? kValueColumn - used : 1, ' ');
}

std::string Hex(std::uint32_t value) {
    // The longest result is 0x and eight digits, which with the closing NUL takes 11 of the 16
    // bytes.
    char buffer[16];
    (void)std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// A device text as the terminal shows it: decoded when an encoding was
// named, control bytes escaped.
std::string Shown(const DeviceView& device, std::string_view bytes) {
    // Decoding comes first and escaping last: the escapes must apply to the characters that reach
    // the terminal, including control characters that only the decoding brings out.
    return EscapeText(device.decoder != nullptr ? device.decoder->Decode(bytes)
                                                : std::string(bytes));
}

// An empty field: the record has no value there.
std::string OrNone(std::string_view text) {
    // No decoder is applied here, unlike in Shown: the callers pass texts of the catalogue family,
    // not of the device.
    return text.empty() ? std::string("(none)") : EscapeText(text);
}

// The value of a field of the device, or nothing when the text did not
// give it (an empty text, an integer left at -1).
std::optional<std::string> DeviceValue(const DeviceView& device, const SysInfoField& field,
                                       int channel, int slot) {
    const SysInfoRecord& record = *device.record;
    // Text fields are dealt with first, so that the integer accessor below is called only for the
    // other kinds. Only the text accessor takes the slot.
    if (field.kind == FieldKind::kText) {
        const std::string_view text = field.text(record, channel, slot);
        return text.empty() ? std::nullopt : std::optional<std::string>(Shown(device, text));
    }
    const std::int32_t value = field.integer(record, channel);
    // Only the kinds that treat -1 as unset can give nothing here. A plain integer is shown even
    // when it is -1 or 0, and a token set without bits is shown as "none". The switch has no
    // default, so a compiler can warn when a new kind is not handled.
    switch (field.kind) {
        case FieldKind::kUnsetInteger:
            return value == -1 ? std::nullopt : std::optional<std::string>(std::to_string(value));
        case FieldKind::kVersion:
            if (value == -1) {
                return std::nullopt;
            }
            return CapVersionText(value);
        case FieldKind::kTokenSet: return TokenSetText(DecodeTokens(*field.tokens, value));
        case FieldKind::kText:
        case FieldKind::kInteger: break;
    }
    return std::to_string(value);
}

// Each channel with an entry set, and its entries.
void ChannelLines(std::string& out, const DeviceView& device) {
    for (int c = 0; c < NIMBREL_CHANNELS; ++c) {
        // The lines are collected apart from out because the heading goes above them, and whether
        // it is needed is known only once every field of the channel has been tried. All channels
        // are tried, whatever count the record gives.
        std::string lines;
        for (const SysInfoField& field : SysInfoFields()) {
            if (field.scope == FieldScope::kChannel) {
                if (const auto value = DeviceValue(device, field, c, 0)) {
                    AppendLine(lines, 2, field.name, *value);
                }
            } else if (field.scope == FieldScope::kPreset) {
                // Slots are counted from 0, and the number becomes part of the label. Unset slots
                // are skipped, so the numbers shown may have gaps.
                for (int p = 0; p < NIMBREL_PRESET_SLOTS; ++p) {
                    if (const auto value = DeviceValue(device, field, c, p)) {
                        AppendLine(lines, 2, std::string(field.name) + " " + std::to_string(p),
                                   *value);
                    }
                }
            }
        }
        if (!lines.empty()) {
            out.append("Channel " + std::to_string(c) + "\n");
            out.append(lines);
        }
    }
}

// One line of a table: a label, then cells from the value column on.
struct TableRow {
    std::size_t indent;
    std::string label;
    std::vector<std::string> cells;
};

// Each column of cells is two blanks wider than its widest cell; the last
// cell of a row has no blanks behind it.
void Table(std::string& out, const std::vector<TableRow>& rows) {
    // The widths need a pass over all rows before the first one is written. Rows may differ in
    // their number of cells: the resize only ever grows the list, and a new column starts at width
    // 0.
    std::vector<std::size_t> widths;
    for (const TableRow& row : rows) {
        widths.resize(std::max(widths.size(), row.cells.size()));
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            widths[i] = std::max(widths[i], row.cells[i].size());
        }
    }
    for (const TableRow& row : rows) {
        Label(out, row.indent, row.label);
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            out.append(row.cells[i]);
            if (i + 1 < row.cells.size()) {
                // The width is at least the size of this cell, so the subtraction cannot wrap.
                // Under the heading "device and family" (17), a cell of 6 characters gets 17 + 2 -
                // 6 = 13 blanks.
                out.append(widths[i] + 2 - row.cells[i].size(), ' ');
            }
        }
        out.push_back('\n');
    }
}

std::string ParamValue(const ServerParamField& field, const ServerParamRecord& params) {
    // Every parameter gives a text, so no line is dropped as DeviceValue allows: an empty text
    // becomes "(none)", and a -1 is printed as the number.
    switch (field.kind) {
        case FieldKind::kText: return OrNone(field.text(params));
        case FieldKind::kTokenSet:
            return TokenSetText(DecodeTokens(*field.tokens, field.integer(params)));
        case FieldKind::kInteger:
        case FieldKind::kUnsetInteger:
        case FieldKind::kVersion: break;
    }
    return std::to_string(field.integer(params));
}

// Stands for a missing family, as opposed to "(none)", which tells that the family is there but
// its code is empty.
constexpr const char* kNotInCatalogue = "(not in the catalogue)";

}  // namespace

void AppendLine(std::string& out, std::size_t indent, std::string_view label,
                std::string_view value) {
    Label(out, indent, label);
    // The value is written as it is; a caller with text from a device or the catalogue must escape
    // it first.
    out.append(value);
    out.push_back('\n');
}

std::string TokenSetText(const TokenSet& set) {
    std::string text;
    for (std::string_view token : set.tokens) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text.append(token);
    }
    // Bits without a token are still reported, so "none" appears only when there are neither
    // tokens nor other bits. With no token and other bits of 0x40 the text is "(other bits 0x40)".
    if (set.otherBits != 0) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text.append("(other bits " + Hex(set.otherBits) + ")");
    }
    return text.empty() ? std::string("none") : text;
}

std::string SysInfoText(const DeviceView& device) {
    std::string out;
    bool channelsDone = false;
    for (const SysInfoField& field : SysInfoFields()) {
        // The first field that is not of device scope marks where the channel block goes.
        // ChannelLines writes all channel and preset fields at once, so the later ones are skipped
        // here; without the flag the block would repeat for each of them.
        if (field.scope != FieldScope::kDevice) {
            if (!channelsDone) {
                ChannelLines(out, device);
                channelsDone = true;
            }
            continue;
        }
        if (const auto value = DeviceValue(device, field, 0, 0)) {
            AppendLine(out, 0, field.name, *value);
        }
        // This is tested outside the value check above, so the count can appear even when the
        // record has no model.
        if (field.name == "Model") {
            if (const auto count = ShownChannelCount(*device.record)) {
                AppendLine(out, 0, "Channel count", std::to_string(*count));
            }
        }
    }
    return out;
}

std::string LookupText(const LookupView& view) {
    std::string out;
    if (view.model) {
        AppendLine(out, 0, "Model", EscapeText(*view.model));
    }
    AppendLine(out, 0, "FriendlyName", EscapeText(view.family.friendlyName));
    AppendLine(out, 0, "Family", OrNone(view.family.familyCode));
    for (const ServerParamField& field : ServerParamFields()) {
        AppendLine(out, 0, field.name, ParamValue(field, view.family.params));
    }
    return out;
}

std::string ModelsText() {
    // The heading sets the least column, 12 + 2 = 14; a prefix of 15 characters moves it to 17.
    // Both loops measure the unescaped prefix, so at least two blanks remain and the subtraction
    // below cannot wrap.
    std::size_t familyColumn = std::string_view("MODEL PREFIX").size() + 2;
    for (const data::ModelFamilyRow& row : data::ModelFamilyTable) {
        familyColumn = std::max(familyColumn, FieldText(row.model).size() + 2);
    }
    std::string out = "MODEL PREFIX";
    // At this point out holds only the first heading, so its size is the column reached.
    out.append(familyColumn - out.size(), ' ');
    out.append("FAMILY CODE\n");
    for (const data::ModelFamilyRow& row : data::ModelFamilyTable) {
        const std::string_view prefix = FieldText(row.model);
        out.append(EscapeText(prefix));
        out.append(familyColumn - prefix.size(), ' ');
        out.append(EscapeText(FieldText(row.family)));
        out.push_back('\n');
    }
    return out;
}

std::string VersionText(const VersionView& version) {
    return "nimbrel " + version.tool + "\nlibrary " + version.library + "\n";
}

std::string InspectText(const InspectView& view) {
    const SysInfoRecord& record = *view.device.record;
    // Null means that there is no family; the branches below test this pointer before they read
    // the family's values.
    const FamilyView* family = view.family ? &*view.family : nullptr;
    std::string out;
    const std::string_view model = FieldText(record.Model);
    AppendLine(out, 0, "Model", model.empty() ? "(none)" : Shown(view.device, model));
    AppendLine(out, 0, "FriendlyName",
               family != nullptr ? EscapeText(family->friendlyName) : kNotInCatalogue);
    AppendLine(out, 0, "Family", family != nullptr ? OrNone(family->familyCode) : kNotInCatalogue);
    const std::string_view host = FieldText(record.HostName);
    AppendLine(out, 0, "HostName", host.empty() ? "(none)" : Shown(view.device, host));
    const auto count = ShownChannelCount(record);
    // An unknown count is spelled out here, whereas SysInfoText leaves the line out.
    AppendLine(out, 0, "Channel count", count ? std::to_string(*count) : "(unknown)");
    ChannelLines(out, view.device);

    // Without a family there is nothing to compare: the device's own
    // column stands alone.
    std::vector<TableRow> codecs;
    std::vector<TableRow> counts;
    if (family != nullptr) {
        // The headings are an ordinary row at indent 0, so they take part in the column widths.
        // The rows below must have their cells in the same order.
        codecs.push_back({0, "Codecs", {"device and family", "device only", "family only"}});
        for (const CodecComparison& comparison : view.comparison) {
            codecs.push_back({2,
                              std::string(comparison.deviceField),
                              {TokenSetText(comparison.both), TokenSetText(comparison.deviceOnly),
                               TokenSetText(comparison.familyOnly)}});
        }
        counts.push_back({0, "Counts", {"device", "family"}});
    } else {
        codecs.push_back({0, "Codecs", {"device"}});
        for (const char* name : {"VideoCodec", "AudioCodec"}) {
            const SysInfoField& field = SysInfoFieldNamed(name);
            codecs.push_back(
                {2, name, {TokenSetText(DecodeTokens(*field.tokens, field.integer(record, 0)))}});
        }
        counts.push_back({0, "Counts", {"device"}});
    }
    for (const CountPair& pair : CountPairs()) {
        std::vector<std::string> cells{
            std::to_string(SysInfoFieldNamed(pair.device).integer(record, 0))};
        // The second cell is added under the same condition as the "family" heading, which keeps
        // cells and headings matched.
        if (family != nullptr) {
            cells.push_back(
                std::to_string(ServerParamFieldNamed(pair.family).integer(family->params)));
        }
        counts.push_back({2, std::string(pair.device), cells});
    }
    // Two separate calls give each table its own widths, so long codec lists do not push the
    // counts apart.
    Table(out, codecs);
    Table(out, counts);
    const SysInfoField& protocols = SysInfoFieldNamed("StreamingProtocol");
    AppendLine(out, 0, protocols.name,
               TokenSetText(DecodeTokens(*protocols.tokens, protocols.integer(record, 0))));

    if (view.addresses) {
        const AddressPart& addresses = *view.addresses;
        out.append("Addresses\n");
        AppendLine(out, 2, "RTSP",
                   addresses.rtsp ? *addresses.rtsp
                                  : "(none: RTSPPort " + std::to_string(record.RTSPPort) +
                                        " is no port number)");
        for (const HttpAddressEntry& entry : addresses.http) {
            AppendLine(out, 2, entry.field, entry.address);
        }
        // Gives the reason for the lack of HTTP addresses when there is no family.
        if (family == nullptr) {
            AppendLine(out, 2, "HTTP", "(none: the model is not in the catalogue)");
        }
    }
    return out;
}

}  // namespace nimbrel::tool
