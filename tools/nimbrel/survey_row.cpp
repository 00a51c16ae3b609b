// SPDX-License-Identifier: MIT
#include "survey_row.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "commands.hpp"
#include "inspect.hpp"
#include "line_report.hpp"
#include "record_fields.hpp"
#include "text_findings.hpp"
#include "url_text.hpp"
#include "views.hpp"

namespace nimbrel::tool {

namespace {

// --- what the line report says about a text ---------------------------------

struct LineVerdictEntry {
    std::size_t line;
    std::string key;
    std::string_view verdict;
    std::string_view reason;  // "" for none
};

struct LineTally {
    std::size_t notUsed = 0;
    std::size_t changed = 0;     // stored otherwise than the text has it: changed, used in part
    std::size_t overridden = 0;  // stored, then stored over by a later line
    bool anyLineUsed = false;
    bool usedWhole = true;                   // what check's exit status 0 means
    std::vector<LineVerdictEntry> verdicts;  // the lines not used as the text has them
    std::vector<TextFinding> findings;
};

// The one place the survey reads the line report: check's own run over
// the text (which fills record as the parser does), its verdicts and its
// findings about the whole text.
LineTally TallyLines(const std::string& text, SysInfoRecord& record) {
    LineTally tally;
    CheckDepth depth;
    depth.nearestKeys = false;  // a row names no nearest key
    const TextTotals totals = ForEachCheckedLine(
        text, &record,
        [&tally](const CheckedLine& line) {
            if (line.verdict != Verdict::Empty && line.verdict != Verdict::Used) {
                tally.verdicts.push_back(
                    {line.number, line.key, data::CodeOf(line.verdict), data::CodeOf(line.reason)});
            }
        },
        depth);
    tally.notUsed = totals.Count(Verdict::NotUsed);
    tally.changed = totals.Count(Verdict::Changed) + totals.Count(Verdict::UsedInPart);
    tally.overridden = totals.Count(Verdict::Overridden);
    tally.anyLineUsed = SummarizeLines(totals).anyLineUsed;
    tally.findings = WholeTextFindings(text, totals, record);
    tally.usedWhole = tally.verdicts.empty() && tally.findings.empty();
    return tally;
}

constexpr std::string_view kColumns[] = {
    "source",
    "url",
    "status",
    "error",
    "Model",
    "FriendlyName",
    "familyCode",
    "channelCount",
    "HostName",
    "rtsp",
    "CameraNumber",
    "cameraNumber",
    "UartNumber",
    "uartNumber",
    "DINumber",
    "diNumber",
    "DONumber",
    "doNumber",
    "VideoCodec",
    "videoCodecMask",
    "videoCodecBoth",
    "videoCodecDeviceOnly",
    "videoCodecFamilyOnly",
    "AudioCodec",
    "audioCodecMask",
    "audioCodecBoth",
    "audioCodecDeviceOnly",
    "audioCodecFamilyOnly",
    "linesNotUsed",
    "linesChanged",
    "linesOverridden",
};

// The texts that come from the device, which a spreadsheet could take for
// a formula.
constexpr std::string_view kDeviceTextColumns[] = {"Model", "FriendlyName", "HostName", "rtsp",
                                                   "error"};

Json TokenNames(const data::TokenTable& kind, std::int32_t value) {
    Json names = Json::array();
    for (std::string_view token : DecodeTokens(kind, value).tokens) {
        names.push_back(std::string(token));
    }
    return names;
}

}  // namespace

Json EmptyRow(const std::string& source) {
    Json row;
    for (std::string_view column : kColumns) {
        row[std::string(column)] = nullptr;
    }
    row["source"] = JsonText(source);
    row["verdicts"] = nullptr;
    row["findings"] = nullptr;
    return row;
}

namespace {

// What the line report says, in the row.
void FillLineColumns(Json& row, const LineTally& tally) {
    row["linesNotUsed"] = tally.notUsed;
    row["linesChanged"] = tally.changed;
    row["linesOverridden"] = tally.overridden;
    Json verdicts = Json::array();
    for (const LineVerdictEntry& entry : tally.verdicts) {
        verdicts.push_back(
            Json{{"line", entry.line},
                 {"key", JsonText(entry.key)},
                 {"verdict", entry.verdict},
                 {"reason", entry.reason.empty() ? Json(nullptr) : Json(entry.reason)}});
    }
    Json findings = Json::array();
    for (const TextFinding& finding : tally.findings) {
        findings.push_back(finding.code);
    }
    row["verdicts"] = std::move(verdicts);
    row["findings"] = std::move(findings);
}

// The counts and codecs of the device beside its family's.
void FillFamilyColumns(Json& row, const SysInfoRecord& record,
                       const std::optional<FamilyView>& family) {
    if (family) {
        row["FriendlyName"] = JsonText(family->friendlyName);
        row["familyCode"] = JsonText(family->familyCode);
    }
    for (const CountPair& pair : CountPairs()) {
        row[std::string(pair.device)] = SysInfoFieldNamed(pair.device).integer(record, 0);
        if (family) {
            row[std::string(pair.family)] =
                ServerParamFieldNamed(pair.family).integer(family->params);
        }
    }
    struct CodecColumns {
        std::string_view device;
        std::string_view family;
        const data::TokenTable& kind;
        std::int32_t deviceValue;
        std::int32_t familyValue;
    };
    const CodecColumns codecs[] = {
        {"VideoCodec", "videoCodec", data::kVideoCodecTokens, record.VideoCodec,
         family ? family->params.videoCodecMask : 0},
        {"AudioCodec", "audioCodec", data::kAudioCodecTokens, record.AudioCodec,
         family ? family->params.audioCodecMask : 0},
    };
    for (const CodecColumns& c : codecs) {
        row[std::string(c.device)] = TokenNames(c.kind, c.deviceValue);
        if (family) {
            const auto d = static_cast<std::uint32_t>(c.deviceValue);
            const auto f = static_cast<std::uint32_t>(c.familyValue);
            const std::string stem(c.family);
            row[stem + "Mask"] = TokenNames(c.kind, c.familyValue);
            row[stem + "Both"] = TokenNames(c.kind, static_cast<std::int32_t>(d & f));
            row[stem + "DeviceOnly"] = TokenNames(c.kind, static_cast<std::int32_t>(d & ~f));
            row[stem + "FamilyOnly"] = TokenNames(c.kind, static_cast<std::int32_t>(f & ~d));
        }
    }
}

}  // namespace

bool FillFromText(Json& row, const std::string& text, const std::string& host) {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), 0, sizeof(SysInfoRecord));
    const LineTally tally = TallyLines(text, *record);
    const std::string model(FieldText(record->Model));
    row["Model"] = JsonText(model);
    const auto channels = ShownChannelCount(*record);
    row["channelCount"] = channels ? Json(*channels) : Json(nullptr);
    row["HostName"] = JsonText(FieldText(record->HostName));
    if (!host.empty() && tally.anyLineUsed) {
        if (const auto port = RtspPortOf(record->RTSPPort)) {
            row["rtsp"] = JsonText(RtspAddress(host, *port, FieldText(record->RTSPAccessName)));
        }
    }
    FillFamilyColumns(row, *record, FindFamily(model));
    FillLineColumns(row, tally);
    if (!tally.anyLineUsed) {
        row["status"] = "not a device text";
        std::string why = "no line of the text was used";
        for (const TextFinding& finding : tally.findings) {
            if (finding.code != "nothingUsed" && finding.code != "noModelLine") {
                why = finding.message;
                break;
            }
        }
        row["error"] = JsonText(why);
    } else {
        row["status"] = "ok";
    }
    return tally.usedWhole;
}

namespace {

std::string CsvField(const Json& value, bool deviceText) {
    std::string text;
    if (value.is_null()) {
        return text;
    }
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (value.is_array()) {
        for (const Json& item : value) {
            if (!text.empty()) {
                text += ' ';
            }
            text += item.get<std::string>();
        }
    } else {
        text = value.dump();
    }
    if (deviceText && !text.empty() &&
        (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t' ||
         text[0] == '\r')) {
        text = '\'' + text;  // no spreadsheet formula from a device's text
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

}  // namespace

std::string CsvHeader() {
    std::string line;
    for (std::string_view column : kColumns) {
        if (!line.empty()) {
            line += ',';
        }
        line += column;
    }
    return line + "\r\n";
}

std::string FormatRow(const Json& fields, bool csv) {
    if (!csv) {
        return fields.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    std::string line;
    bool first = true;
    for (std::string_view column : kColumns) {
        const bool deviceText =
            std::find(std::begin(kDeviceTextColumns), std::end(kDeviceTextColumns), column) !=
            std::end(kDeviceTextColumns);
        if (!first) {
            line += ',';
        }
        line += CsvField(fields[std::string(column)], deviceText);
        first = false;
    }
    return line + "\r\n";
}

}  // namespace nimbrel::tool
