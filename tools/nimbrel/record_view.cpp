/*
 * Decodes the library's fixed-size records into views that the printers can use without knowing
 * the record's conventions. ViewSysInfo bounds the texts, turns the -1 marks of some fields into
 * absent values, drops channels with nothing set and names the bits of the token sets. The token
 * names and the family codes come from the library's own internal tables, so the tool keeps no
 * second copy of them.
 */
#include "record_view.hpp"

#include <algorithm>
#include <utility>

#include "catalogue/catalogue_tables.hpp"
#include "catalogue/table_text.hpp"
#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_record.hpp"

namespace nimbrel::tool {

namespace {

// Takes each named bit out of the value, and what is left becomes otherBits. With a table naming
// bits 1 and 4, the value 13 yields those two names and otherBits 8. The names are views of the
// table's text, so the table must outlive the set.
TokenSet DecodeTokenSet(std::int32_t value, const sysinfo::TokenTable& table) {
    // Tokens are listed by ascending bit, whatever order the table keeps.
    std::vector<const sysinfo::TokenRow*> rows;
    for (std::size_t i = 0; i < table.count; ++i) {
        // Pointers are sorted instead of rows, which leaves the shared table untouched.
        rows.push_back(&table.rows[i]);
    }
    std::sort(rows.begin(), rows.end(), [](const sysinfo::TokenRow* a, const sysinfo::TokenRow* b) {
        return a->bitValue < b->bitValue;
    });

    TokenSet set;
    set.value = value;
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    for (const sysinfo::TokenRow* row : rows) {
        const auto bit = static_cast<std::uint32_t>(row->bitValue);
        if ((bits & bit) != 0) {
            set.tokens.emplace_back(row->token);
            // A bit is cleared once named, so a second row with the same bit would add no second
            // name.
            bits &= ~bit;
        }
    }
    set.otherBits = bits;
    return set;
}

// Only -1 counts as unset; 0 is a value that was given and is kept.
std::optional<std::int32_t> UnlessUnset(std::int32_t value) {
    if (value == -1) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TokenSet DecodeVideoCodecs(std::int32_t value) {
    return DecodeTokenSet(value, sysinfo::kVideoCodecTokens);
}

TokenSet DecodeAudioCodecs(std::int32_t value) {
    return DecodeTokenSet(value, sysinfo::kAudioCodecTokens);
}

TokenSet DecodeStreamingProtocols(std::int32_t value) {
    return DecodeTokenSet(value, sysinfo::kStreamingProtocolTokens);
}

SysInfoView ViewSysInfo(const SysInfoRecord& record) {
    SysInfoView view;
    view.model = FieldText(record.Model);
    if (!view.model.empty()) {
        // The parser's rule: the fourth character as a hexadecimal digit,
        // anything else (the terminator of a shorter model too) gives 1.
        const std::int32_t digit = sysinfo::HexDigitValue(record.Model[3]);
        // A digit of 0 is kept as a count of 0; only a negative result falls back to 1.
        view.channelCount = digit >= 0 ? digit : 1;
    }
    view.hostName = FieldText(record.HostName);

    for (int c = 0; c < NIMBREL_CHANNELS; ++c) {
        ChannelEntry entry;
        entry.channel = c;
        std::string location = FieldText(record.Location[c]);
        if (!location.empty()) {
            entry.location = std::move(location);
        }
        entry.ptzEnabled = UnlessUnset(record.PTZEnabled[c]);
        for (int p = 0; p < NIMBREL_PRESET_SLOTS; ++p) {
            std::string name = FieldText(record.Preset[c][p]);
            if (!name.empty()) {
                entry.presets.push_back(PresetEntry{p, std::move(name)});
            }
        }
        // The test on ptzEnabled asks whether it is present, not whether it is nonzero, so a
        // channel whose only entry is PTZEnabled 0 is still listed.
        if (entry.location || entry.ptzEnabled || !entry.presets.empty()) {
            view.channels.push_back(std::move(entry));
        }
    }

    // Copied as it stands, 0 included; a default port is applied only when an address is formed.
    view.rtspPort = record.RTSPPort;
    view.rtspAccessName = FieldText(record.RTSPAccessName);
    view.cameraNumber = record.CameraNumber;
    view.uartNumber = record.UartNumber;
    view.diNumber = record.DINumber;
    view.doNumber = record.DONumber;
    view.capVersion = UnlessUnset(record.CapVersion);
    view.event = UnlessUnset(record.Event);
    view.motionDetectionMethod = record.MotionDetectionMethod;
    view.videoCodec = DecodeVideoCodecs(record.VideoCodec);
    view.audioCodec = DecodeAudioCodecs(record.AudioCodec);
    view.streamingProtocol = DecodeStreamingProtocols(record.StreamingProtocol);
    return view;
}

// The first matching row wins, so table order matters: a short prefix placed before a longer one
// that starts with it would hide the longer one.
std::string FamilyOfFriendlyName(const std::string& friendlyName) {
    for (const catalogue::ModelFamilyRow& row : catalogue::ModelFamilyTable) {
        if (BeginsWith(friendlyName.c_str(), row.model)) {
            return FieldText(row.family);
        }
    }
    return {};
}

}  // namespace nimbrel::tool
