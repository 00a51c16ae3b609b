/*
 * Turns the view structures of the tool's commands into the text they print, one builder per
 * command, each returning a whole string and doing no output itself. The builders append line by
 * line through Label and Line, which keep the values in one column, while Table handles rows with
 * several cells. Texts taken from a device or a record go through EscapeText before they are
 * appended; addresses, codec tokens and version strings are appended as they come. Nothing is
 * shared between calls except constants.
 */
#include "text_output.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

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
    // A label that reaches the column still gets one blank, and testing first keeps the unsigned
    // subtraction from wrapping. "Model" with no indent gets 23 - 5 = 18 blanks; a label of 30
    // characters gets 1.
    out.append(used < kValueColumn ? kValueColumn - used : 1, ' ');
}

// Writes value unchanged, so the caller has to escape foreign text first: a raw newline in it
// would split the line.
void Line(std::string& out, std::size_t indent, std::string_view label, std::string_view value) {
    Label(out, indent, label);
    out.append(value);
    out.push_back('\n');
}

void Line(std::string& out, std::size_t indent, std::string_view label, std::int32_t value) {
    // The temporary string lives until the call returns, so the view passed on stays valid.
    Line(out, indent, label, std::to_string(value));
}

std::string Hex(std::uint32_t value) {
    // The longest result, "0x" and eight digits, takes 11 bytes with its terminator.
    char buffer[16];
    (void)std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// "JPEG MP4V", "none", or the names followed by "(other bits 0x...)".
std::string TokenSetText(const TokenSet& set) {
    std::string text;
    for (std::string_view token : set.tokens) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text.append(token);
    }
    // Bits without a token are shown rather than dropped: the token JPEG with otherBits 0x30 gives
    // "JPEG (other bits 0x30)".
    if (set.otherBits != 0) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text.append("(other bits " + Hex(set.otherBits) + ")");
    }
    return text.empty() ? std::string("none") : text;
}

// An empty field of a lookup record: the family has no value there.
std::string OrNone(const std::string& text) {
    return text.empty() ? std::string("(none)") : EscapeText(text);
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
    std::vector<std::size_t> widths;
    for (const TableRow& row : rows) {
        // Rows may differ in their number of cells; the list only grows, and a new column starts
        // at width 0.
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
                // Cannot wrap, because the width is at least this cell's size. In a column whose
                // widest cell is "device and family" (17), "JPEG MP4V" (9) is followed by 17 + 2 -
                // 9 = 10 blanks.
                out.append(widths[i] + 2 - row.cells[i].size(), ' ');
            }
        }
        out.push_back('\n');
    }
}

// Each channel with an entry set, and its entries.
void ChannelLines(std::string& out, const std::vector<ChannelEntry>& channels) {
    for (const ChannelEntry& channel : channels) {
        out.append("Channel " + std::to_string(channel.channel) + "\n");
        // Tests whether the entry is set, not whether it has text: a location that is set but
        // empty still gets its line.
        if (channel.location) {
            Line(out, 2, "Location", EscapeText(*channel.location));
        }
        if (channel.ptzEnabled) {
            Line(out, 2, "PTZEnabled", *channel.ptzEnabled);
        }
        for (const PresetEntry& preset : channel.presets) {
            Line(out, 2, "Preset " + std::to_string(preset.slot), EscapeText(preset.name));
        }
    }
}

constexpr const char* kNotInCatalogue = "(not in the catalogue)";

}  // namespace

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes below. The cast keeps them out of it, so UTF-8 text comes through whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            // Doubling keeps the output unambiguous: a newline byte prints as \x0A, while the four
            // characters \x0A in the source print as \\x0A.
            out.append("\\\\");
        } else if (byte < 0x20 || byte == 0x7F) {
            char buffer[8];
            (void)std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(byte));
            out.append(buffer);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Leaves out the line of an empty text or an unset optional, unlike InspectText, which prints a
// placeholder for a missing model, host name or channel count. The plain numbers and the token
// sets are printed even when they are 0 or empty.
std::string SysInfoText(const SysInfoView& view) {
    std::string out;
    if (!view.model.empty()) {
        Line(out, 0, "Model", EscapeText(view.model));
    }
    if (view.channelCount) {
        Line(out, 0, "Channel count", *view.channelCount);
    }
    if (!view.hostName.empty()) {
        Line(out, 0, "HostName", EscapeText(view.hostName));
    }
    ChannelLines(out, view.channels);
    Line(out, 0, "RTSPPort", view.rtspPort);
    if (!view.rtspAccessName.empty()) {
        Line(out, 0, "RTSPAccessName", EscapeText(view.rtspAccessName));
    }
    Line(out, 0, "CameraNumber", view.cameraNumber);
    Line(out, 0, "UartNumber", view.uartNumber);
    Line(out, 0, "DINumber", view.diNumber);
    Line(out, 0, "DONumber", view.doNumber);
    if (view.capVersion) {
        Line(out, 0, "CapVersion",
             std::to_string(CapVersionMajor(*view.capVersion)) + "." +
                 std::to_string(CapVersionMinor(*view.capVersion)));
    }
    if (view.event) {
        Line(out, 0, "Event", *view.event);
    }
    Line(out, 0, "MotionDetectionMethod", view.motionDetectionMethod);
    Line(out, 0, "VideoCodec", TokenSetText(view.videoCodec));
    Line(out, 0, "AudioCodec", TokenSetText(view.audioCodec));
    Line(out, 0, "StreamingProtocol", TokenSetText(view.streamingProtocol));
    return out;
}

// Prints the record's fields under their member names. An empty text shows as "(none)", except in
// Model and FriendlyName, which are only escaped.
std::string LookupText(const LookupView& view) {
    const ServerParamRecord& p = view.params;
    std::string out;
    if (view.model) {
        Line(out, 0, "Model", EscapeText(*view.model));
    }
    Line(out, 0, "FriendlyName", EscapeText(view.friendlyName));
    Line(out, 0, "Family", OrNone(view.family));
    Line(out, 0, "name", OrNone(FieldText(p.name)));
    Line(out, 0, "cameraNumber", p.cameraNumber);
    Line(out, 0, "uartNumber", p.uartNumber);
    Line(out, 0, "diNumber", p.diNumber);
    Line(out, 0, "doNumber", p.doNumber);
    Line(out, 0, "videoCodecMask", TokenSetText(DecodeVideoCodecs(p.videoCodecMask)));
    Line(out, 0, "audioCodecMask", TokenSetText(DecodeAudioCodecs(p.audioCodecMask)));
    for (const PathField& field : kPathFields) {
        // The table supplies a label and a member pointer, so a field added to kPathFields is
        // printed without a change here.
        Line(out, 0, field.name, OrNone(FieldText(p.*field.member)));
    }
    Line(out, 0, "auxValue1", p.auxValue1);
    Line(out, 0, "auxText", OrNone(FieldText(p.auxText)));
    Line(out, 0, "auxValue2", p.auxValue2);
    Line(out, 0, "auxValue3", p.auxValue3);
    Line(out, 0, "auxValue4", p.auxValue4);
    Line(out, 0, "auxValue5", p.auxValue5);
    return out;
}

std::string ModelsText(const std::vector<ModelEntry>& models) {
    // The family column starts two blanks behind the longest model.
    std::size_t familyColumn = 0;
    for (const ModelEntry& entry : models) {
        // Adding the 2 here keeps the subtraction in the second loop at 2 or more, so it cannot
        // wrap.
        familyColumn = std::max(familyColumn, entry.model.size() + 2);
    }
    std::string out;
    for (const ModelEntry& entry : models) {
        out.append(EscapeText(entry.model));
        out.append(familyColumn - entry.model.size(), ' ');
        out.append(EscapeText(entry.family));
        out.push_back('\n');
    }
    return out;
}

std::string VersionText(const VersionView& version) {
    return "nimbrel " + version.tool + "\nlibrary " + version.library + "\n";
}

// Sets what the device reports beside what the catalogue holds for its model. The family part and
// the addresses are both optional, and each missing one changes the layout.
std::string InspectText(const InspectView& view) {
    const SysInfoView& device = view.device;
    // Points into view, which outlives the call; null stands for a model without a family in all
    // the branches below.
    const FamilyPart* family = view.family ? &*view.family : nullptr;
    std::string out;
    Line(out, 0, "Model", OrNone(device.model));
    Line(out, 0, "FriendlyName",
         family != nullptr ? EscapeText(family->friendlyName) : kNotInCatalogue);
    Line(out, 0, "Family", family != nullptr ? OrNone(family->family) : kNotInCatalogue);
    Line(out, 0, "HostName", OrNone(device.hostName));
    Line(out, 0, "Channel count",
         device.channelCount ? std::to_string(*device.channelCount) : "(unknown)");
    ChannelLines(out, device.channels);

    // Without a family there is nothing to compare: the device's own
    // column stands alone.
    std::vector<TableRow> codecs;
    // A table of its own, so that the wide codec cells do not push the counts apart.
    std::vector<TableRow> counts;
    if (family != nullptr) {
        codecs.push_back({0, "Codecs", {"device and family", "device only", "family only"}});
        // The pairs hold pointers, so the comparisons are not copied.
        for (const auto& [name, comparison] :
             {std::pair{"VideoCodec", &family->video}, std::pair{"AudioCodec", &family->audio}}) {
            codecs.push_back({2,
                              name,
                              {TokenSetText(comparison->both), TokenSetText(comparison->deviceOnly),
                               TokenSetText(comparison->familyOnly)}});
        }
        counts.push_back({0, "Counts", {"device", "family"}});
        for (const CountField& field : kCountFields) {
            // Each kCountFields entry pairs the device's member with the family record's member
            // for the same count, which keeps the two cells of a row comparable.
            counts.push_back({2,
                              field.deviceName,
                              {std::to_string(device.*field.device),
                               std::to_string(family->params.*field.family)}});
        }
    } else {
        codecs.push_back({0, "Codecs", {"device"}});
        codecs.push_back({2, "VideoCodec", {TokenSetText(device.videoCodec)}});
        codecs.push_back({2, "AudioCodec", {TokenSetText(device.audioCodec)}});
        counts.push_back({0, "Counts", {"device"}});
        for (const CountField& field : kCountFields) {
            counts.push_back({2, field.deviceName, {std::to_string(device.*field.device)}});
        }
    }
    Table(out, codecs);
    Table(out, counts);
    Line(out, 0, "StreamingProtocol", TokenSetText(device.streamingProtocol));

    if (view.addresses) {
        const AddressPart& addresses = *view.addresses;
        out.append("Addresses\n");
        // Without an RTSP address the line gives the reason: an RTSPPort of 70000 prints "(none:
        // RTSPPort 70000 is no port number)".
        Line(out, 2, "RTSP",
             addresses.rtsp
                 ? *addresses.rtsp
                 : "(none: RTSPPort " + std::to_string(device.rtspPort) + " is no port number)");
        for (const HttpAddressEntry& entry : addresses.http) {
            Line(out, 2, entry.field, entry.address);
        }
        // Explains the absence of HTTP addresses only for an unknown model; a known family with an
        // empty list gets no HTTP line.
        if (family == nullptr) {
            Line(out, 2, "HTTP", "(none: the model is not in the catalogue)");
        }
    }
    return out;
}

}  // namespace nimbrel::tool
