// SPDX-License-Identifier: MIT
// nimbrel check: what the library takes from each line of a device text,
// and what about the text as a whole keeps it from being read as meant.
// The verdicts and reasons come from the core's line report, so they are
// the parser's own decisions; their codes come from the library's list
// (data/line_verdicts.hpp), and the words that explain each are here.
#include <string>
#include <vector>

#include "commands.hpp"
#include "escape.hpp"
#include "input.hpp"
#include "json_output.hpp"
#include "line_report.hpp"
#include "text_findings.hpp"

namespace nimbrel::tool {

namespace {

// A key as check shows it: escaped, and a byte order mark in front written
// out, since a terminal shows it as nothing.
std::string ShownKey(std::string_view key) {
    if (key.starts_with(kUtf8ByteOrderMark)) {
        return HexEscapes(kUtf8ByteOrderMark) + EscapeText(key.substr(kUtf8ByteOrderMark.size()));
    }
    return EscapeText(key);
}

std::string_view RowName(const CheckedLine& line) {
    return line.keyRow ? std::string_view(data::SysInfoKeyTable[*line.keyRow].keyName)
                       : std::string_view(line.key);
}

std::string ModelSource(const CheckedLine& line) {
    return line.modelLine != 0 ? "the Model on line " + std::to_string(line.modelLine)
                               : std::string("no usable Model line");
}

// What a key form rejected under the line's channel count asks for.
std::string FormProblem(const CheckedLine& line) {
    const std::string name(RowName(line));
    const std::string count = "the channel count is " + std::to_string(line.channelCount) + " (" +
                              ModelSource(line) + ")";
    const data::KeyForm form =
        line.keyRow ? data::SysInfoKeyTable[*line.keyRow].keyForm : data::KeyExact;
    const bool preset = form == data::KeyChannelPreset;
    const bool perChannel = form != data::KeyExact;
    if (!perChannel) {
        return "\"" + ShownKey(line.key) + "\" is not the key " + Quoted(name) +
               ": nothing may follow it";
    }
    if (line.channelCount <= 0) {
        return count + ", which takes no " + name + " key at all";
    }
    if (line.channelCount == 1) {
        return count + ", which takes " +
               (preset ? name + "0 to " + name + "9" : name + " without a channel digit");
    }
    return count + ", which takes " +
           (preset ? name + "0-0 to " + name + "F-9 (channel, \"-\", preset)"
                   : name + "0 to " + name + "F (one channel digit)");
}

// The bytes behind the line's first "=", as the text has them.
std::string ValueOf(const std::string& text, const CheckedLine& line) {
    const std::string_view raw = std::string_view(text).substr(line.offset, line.length);
    const std::size_t equals = raw.find('=');
    return std::string(equals == std::string_view::npos ? std::string_view()
                                                        : raw.substr(equals + 1));
}

// Why a line was not used, or what was dropped from it, in words.
std::string Explanation(const std::string& text, const CheckedLine& line) {
    const std::string name(RowName(line));
    switch (line.reason) {
        case data::Reason::None: break;
        case data::Reason::NoEquals: return "the line has no \"=\"";
        case data::Reason::LineTooLong:
            return "the line has " + std::to_string(line.length) + " characters; lines of more " +
                   "than " + std::to_string(data::kMaxLineLength) + " are skipped whole";
        case data::Reason::KeyUnusable:
            return line.key.empty() ? std::string("the key is empty")
                                    : "the key has " + std::to_string(line.key.size()) +
                                          " characters, more than the " +
                                          std::to_string(data::kMaxKeyLength) + " a key may have";
        case data::Reason::UnknownKey: {
            std::string reason = "unknown key \"" + ShownKey(line.key) + "\"";
            if (line.key.starts_with(kUtf8ByteOrderMark)) {
                reason += "; a UTF-8 byte order mark stands before it";
            }
            if (line.nearestKey) {
                reason += "; did you mean " + Quoted(*line.nearestKey) + "?";
            }
            return reason;
        }
        case data::Reason::FormNotAllowed: return FormProblem(line);
        case data::Reason::BlankValue:
            return "the value is blanks only, so " + name + " keeps the value it had";
        case data::Reason::ValueNotConverted:
            return "the value " + Quoted(ValueOf(text, line)) + " is not " +
                   (name == "CapVersion" ? "a version (digits, \".\", digits)" : "a whole number") +
                   ", so " + name + " keeps the value it had";
        case data::Reason::ModelTooLong:
            return "the model is longer than the " + std::to_string(data::kModelCopyLength) +
                   " characters the record stores, so Model keeps the value it had";
    }
    if (line.verdict == data::Verdict::UsedInPart) {
        std::string dropped;
        for (const core::DroppedPiece& token : line.dropped) {
            dropped += (dropped.empty() ? "dropped " : ", ") + Quoted(token.text) +
                       (token.tooLong ? " (longer than any token)" : " (no such token)");
        }
        return dropped;
    }
    return {};
}

std::string_view VerdictWords(data::Verdict verdict) {
    switch (verdict) {
        case data::Verdict::Empty: return "empty";
        case data::Verdict::Used: return "used";
        case data::Verdict::UsedInPart: return "used in part";
        case data::Verdict::NotUsed: break;
    }
    return "not used";
}

struct CheckResult {
    CheckedText checked;
    std::vector<TextFinding> findings;
    bool clean = true;
};

std::string CheckText(const std::string& text, const CheckResult& result) {
    std::string out;
    std::size_t counts[data::kVerdicts] = {};
    for (const CheckedLine& line : result.checked.lines) {
        ++counts[static_cast<std::size_t>(line.verdict)];
        if (line.verdict == data::Verdict::Empty) {
            continue;
        }
        std::string head = "line " + std::to_string(line.number);
        head.append(head.size() < 10 ? 10 - head.size() : 1, ' ');
        head += line.key.empty() ? std::string("(no key)") : ShownKey(line.key);
        head.append(head.size() < 34 ? 34 - head.size() : 2, ' ');
        out += head + std::string(VerdictWords(line.verdict));
        const std::string why = Explanation(text, line);
        if (!why.empty()) {
            out += ": " + why;
        }
        out += "\n";
    }
    for (const TextFinding& finding : result.findings) {
        out += "text: " + finding.message + "\n";
    }
    const auto count = [&](data::Verdict v) { return counts[static_cast<std::size_t>(v)]; };
    out += std::to_string(count(data::Verdict::Used)) + " used, " +
           std::to_string(count(data::Verdict::UsedInPart)) + " used in part, " +
           std::to_string(count(data::Verdict::NotUsed)) + " not used, " +
           std::to_string(count(data::Verdict::Empty)) + " empty; " +
           std::to_string(result.findings.size()) +
           (result.findings.size() == 1 ? " finding" : " findings") + " about the whole text\n";
    return out;
}

std::string CheckJson(const std::string& text, const CheckResult& result) {
    Json lines = Json::array();
    for (const CheckedLine& line : result.checked.lines) {
        Json dropped = Json::array();
        for (const core::DroppedPiece& token : line.dropped) {
            dropped.push_back(Json{{"text", JsonText(token.text)}, {"tooLong", token.tooLong}});
        }
        const std::string why = Explanation(text, line);
        Json entry;
        entry["line"] = line.number;
        entry["offset"] = line.offset;
        entry["length"] = line.length;
        entry["key"] = JsonText(line.key);
        entry["keyRow"] = line.keyRow ? Json(*line.keyRow) : Json(nullptr);
        entry["verdict"] = data::CodeOf(line.verdict);
        entry["reason"] =
            line.reason == data::Reason::None ? Json(nullptr) : Json(data::CodeOf(line.reason));
        entry["message"] = why.empty() ? Json(nullptr) : JsonText(why);
        entry["nearestKey"] = line.nearestKey ? Json(*line.nearestKey) : Json(nullptr);
        entry["channelCount"] = line.channelCount;
        entry["modelLine"] = line.modelLine != 0 ? Json(line.modelLine) : Json(nullptr);
        entry["dropped"] = std::move(dropped);
        lines.push_back(std::move(entry));
    }
    Json findings = Json::array();
    for (const TextFinding& finding : result.findings) {
        findings.push_back(Json{{"finding", finding.code}, {"message", JsonText(finding.message)}});
    }
    Json document;
    document["usedWhole"] = result.clean;
    document["inputLength"] = text.size();
    document["textLength"] = result.checked.textLength;
    document["channelCount"] = result.checked.channelCount;
    document["modelLine"] =
        result.checked.modelLine != 0 ? Json(result.checked.modelLine) : Json(nullptr);
    document["lines"] = std::move(lines);
    document["findings"] = std::move(findings);
    return DumpJson(document);
}

}  // namespace

Outcome RunCheck(const Invocation& invocation) {
    DeviceInput input = ReadDeviceInput(*FindCommand("check"), invocation);
    if (input.failure) {
        return std::move(*input.failure);
    }
    CheckResult result;
    result.checked = CheckLines(input.text);
    result.findings = FindTextFindings(input.text, SummarizeLines(result.checked));
    result.clean = result.findings.empty();
    for (const CheckedLine& line : result.checked.lines) {
        if (line.verdict == data::Verdict::UsedInPart || line.verdict == data::Verdict::NotUsed) {
            result.clean = false;
        }
    }
    Outcome outcome;
    outcome.status = result.clean ? kExitOk : kExitUnknown;
    outcome.out =
        invocation.Has("--json") ? CheckJson(input.text, result) : CheckText(input.text, result);
    return outcome;
}

}  // namespace nimbrel::tool
