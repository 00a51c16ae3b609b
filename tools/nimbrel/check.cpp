// SPDX-License-Identifier: MIT
// nimbrel check: what the library takes from each line of a device text,
// and what about the text as a whole keeps it from being read as meant.
// The verdicts and reasons come from the core's line report, so they are
// the parser's own decisions.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands.hpp"
#include "core/nimbrel_core.hpp"
#include "escape.hpp"
#include "fetch.hpp"
#include "input.hpp"
#include "inspect.hpp"
#include "json_output.hpp"
#include "line_report.hpp"
#include "record_fields.hpp"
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

// The field a line stores into: "Location 3", "Preset 2 of channel 1".
std::string FieldName(const CheckedLine& line) {
    std::string name(RowName(line));
    const data::KeyForm form =
        line.keyRow ? data::SysInfoKeyTable[*line.keyRow].keyForm : data::KeyExact;
    if (form == data::KeyChannelPreset) {
        return name + " " + std::to_string(line.preset) + " of channel " +
               std::to_string(line.channel);
    }
    if (form == data::KeyChannel) {
        return name + " of channel " + std::to_string(line.channel);
    }
    return name;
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

std::string TrimmedBlanks(std::string_view value) {
    const std::size_t begin = value.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    return std::string(value.substr(begin, value.find_last_not_of(" \t") - begin + 1));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value with only its decimal digits, what a number was likely meant
// to be; "0" when it has none.
std::string DigitsOnly(std::string_view value) {
    std::string digits;
    for (const char c : value) {
        if (IsDigit(c)) {
            digits.push_back(c);
        }
    }
    return digits.empty() ? std::string("0") : digits;
}

// The four digits a version written as "major.minor" stands for (1.2 is
// "0102"), or "0102" when the value is no such version.
std::string VersionDigits(std::string_view value) {
    const std::size_t point = value.find('.');
    const std::string_view major = value.substr(0, point);
    const std::string_view minor =
        point == std::string_view::npos ? std::string_view() : value.substr(point + 1);
    const auto isPart = [](std::string_view part) {
        return !part.empty() && part.size() <= 2 && std::all_of(part.begin(), part.end(), IsDigit);
    };
    if (point == std::string_view::npos || !isPart(major) || !isPart(minor)) {
        return "0102";
    }
    return std::string(2 - major.size(), '0') + std::string(major) +
           std::string(2 - minor.size(), '0') + std::string(minor);
}

// "1.2" for the four digits "0102": the major and the minor number.
std::string VersionShown(std::string_view digits) {
    return std::to_string(std::stoi(std::string(digits.substr(0, 2)))) + "." +
           std::to_string(std::stoi(std::string(digits.substr(2, 2))));
}

std::string_view PieceWords(data::PieceProblem problem) {
    switch (problem) {
        case data::PieceProblem::UnknownToken: return "no such token";
        case data::PieceProblem::TooLongWithBlanks:
            return "more than 20 characters, blanks included";
        case data::PieceProblem::TooLong: return "more than 18 characters: longer than any token";
        case data::PieceProblem::EmptyPiece: return "empty";
        case data::PieceProblem::BlanksOnly: break;
    }
    return "blanks only";
}

// A token list as the library would read it: ";" and the blanks between
// words made the separator ",", and the blanks beside one dropped.
std::string CommaSeparated(std::string_view value) {
    std::string out;
    bool pendingComma = false;
    for (const char c : value) {
        if (c == ';' || c == ',' || c == ' ' || c == '\t') {
            pendingComma = pendingComma || !out.empty();
            continue;
        }
        if (pendingComma) {
            out.push_back(',');
            pendingComma = false;
        }
        out.push_back(c);
    }
    return out;
}

// The dropped pieces of a token list and why each added nothing; and,
// when the value holds ";" or blanks between words, the separator the
// library takes, with the value written with it.
std::string DroppedText(const std::string& text, const CheckedLine& line) {
    std::string dropped;
    for (const core::DroppedPiece& piece : line.dropped) {
        dropped += (dropped.empty() ? "dropped " : ", ") + Quoted(piece.text) + " (" +
                   std::string(PieceWords(piece.problem)) + ")";
    }
    const std::string value = TrimmedBlanks(ValueOf(text, line));
    bool wordsApart = value.find(';') != std::string::npos;
    for (const core::DroppedPiece& piece : line.dropped) {
        wordsApart = wordsApart || piece.text.find_first_of(" \t") != std::string_view::npos;
    }
    if (wordsApart) {
        dropped += "; the pieces of a token list are separated by \",\" (such as " +
                   Quoted(CommaSeparated(value)) + ")";
    }
    return dropped;
}

// Why a line was not used, or what was dropped from it, in words.
std::string Explanation(const std::string& text, const CheckedLine& line) {
    const std::string name(RowName(line));
    switch (line.reason) {
        case Reason::None: break;
        case Reason::NoEquals: return "the line has no \"=\"";
        case Reason::LineTooLong:
            return "the line has " + std::to_string(line.length) + " characters; lines of more " +
                   "than " + std::to_string(data::kMaxLineLength) + " are skipped whole";
        case Reason::KeyUnusable:
            return line.key.empty() ? std::string("the key is empty")
                                    : "the key has " + std::to_string(line.key.size()) +
                                          " characters, more than the " +
                                          std::to_string(data::kMaxKeyLength) + " a key may have";
        case Reason::UnknownKey: {
            std::string reason = "unknown key \"" + ShownKey(line.key) + "\"";
            if (line.key.starts_with(kUtf8ByteOrderMark)) {
                reason += "; a UTF-8 byte order mark stands before it";
            }
            if (line.nearestKey) {
                reason += "; did you mean " + Quoted(*line.nearestKey) + "?";
            }
            return reason;
        }
        case Reason::FormNotAllowed: return FormProblem(line);
        case Reason::BlankValue:
            return "the value is blanks only, so " + name + " keeps the value it had";
        case Reason::ValueNotConverted: {
            const std::string value = TrimmedBlanks(ValueOf(text, line));
            if (line.keyRow &&
                data::SysInfoKeyTable[*line.keyRow].storeKind == data::StoreVersion) {
                const std::string digits = VersionDigits(value);
                return "the value " + Quoted(value) +
                       " is not a version the library takes: " + name +
                       " is at most four decimal digits, the first two the major number and the "
                       "next two the minor (such as \"" +
                       digits + "\" for " + VersionShown(digits) + "), so " + name +
                       " keeps the value it had";
            }
            return "the value " + Quoted(value) +
                   " is not a number the library takes: a number is decimal digits only, with "
                   "no sign, blank or point (such as \"" +
                   DigitsOnly(value) + "\"), so " + name + " keeps the value it had";
        }
        case Reason::ModelTooLong:
            return "the model is longer than the " + std::to_string(data::kModelCopyLength) +
                   " characters the record stores, so Model keeps the value it had";
        case Reason::Replaced:
            return "replaced by line " + std::to_string(line.replacedBy) + ", which stored " +
                   FieldName(line) + " again; the record holds that line's value";
        case Reason::NoTokenUsed:
            return "no piece is a token of " + name + ", so " + name + " keeps the value it had; " +
                   DroppedText(text, line);
        case Reason::TextCut: {
            const auto kept =
                static_cast<std::size_t>(data::SysInfoKeyTable[*line.keyRow].copyLength);
            const std::string value = TrimmedBlanks(ValueOf(text, line));
            return "cut to the " + std::to_string(kept) + " characters " + FieldName(line) +
                   " holds (the value has " + std::to_string(value.size()) +
                   "): the record holds " + Quoted(line.storedText.value_or(""));
        }
        case Reason::NumberStopped:
            return "the value " + Quoted(TrimmedBlanks(ValueOf(text, line))) +
                   " is above 2147483647, the largest number the record holds; " + name +
                   " is 2147483647";
        case Reason::ModelRewritten:
        case Reason::ModelRewrittenAndCut: {
            const std::string value = TrimmedBlanks(ValueOf(text, line));
            const std::string stored = line.storedText.value_or("");
            std::string why = "stored as " + Quoted(stored) + ": " +
                              Quoted(value.substr(0, data::kSpecialPrefixLength)) +
                              " is a legacy form of the family code " +
                              Quoted(stored.substr(0, data::kFamilyCodeLength)) +
                              ", which the library writes in its place";
            if (line.reason == Reason::ModelRewrittenAndCut) {
                why += ", and the " + std::to_string(value.size() - data::kSpecialPrefixLength) +
                       " characters behind the prefix are cut to their first " +
                       std::to_string(data::kModelTailLength);
            }
            return why;
        }
        case Reason::ChannelBeyondCount:
            return "channel " + std::to_string(line.channel) + " is beyond the " +
                   std::to_string(line.channelCount) + " channels (0 to " +
                   std::to_string(line.channelCount - 1) + ") that " + ModelSource(line) +
                   " gives; the record stores it all the same";
    }
    if (line.verdict == Verdict::UsedInPart) {
        return DroppedText(text, line);
    }
    return {};
}

std::string_view VerdictWords(Verdict verdict) {
    switch (verdict) {
        case Verdict::Empty: return "empty";
        case Verdict::Used: return "used";
        case Verdict::Changed: return "changed";
        case Verdict::UsedInPart: return "used in part";
        case Verdict::Overridden: return "overridden";
        case Verdict::NotUsed: break;
    }
    return "not used";
}

// How check prints: one text or several, every line or only those that
// were not used whole, text or JSON.
struct CheckStyle {
    bool json = false;
    bool problemsOnly = false;
    bool severalFiles = false;
};

bool IsShown(const CheckedLine& line, const CheckStyle& style) {
    if (line.verdict == Verdict::Empty) {
        return false;
    }
    return !style.problemsOnly || line.verdict != Verdict::Used || line.reason != Reason::None;
}

// A line that keeps the text from being used whole: one whose value the
// record does not hold as the text has it.
bool IsProblem(const CheckedLine& line) {
    return line.verdict != Verdict::Empty && line.verdict != Verdict::Used;
}

// "line 3    HostName   used: ...", or "cam.txt:3: HostName   used: ..."
// with several files, in the form editors jump to.
std::string LineText(const std::string& text, const std::string& path, const CheckedLine& line,
                     const CheckStyle& style) {
    std::string head = style.severalFiles
                           ? ShownPath(path) + ":" + std::to_string(line.number) + ":"
                           : "line " + std::to_string(line.number);
    const std::size_t keyColumn = style.severalFiles ? head.size() + 1 : 10;
    head.append(head.size() < keyColumn ? keyColumn - head.size() : 1, ' ');
    head += line.key.empty() ? std::string("(no key)") : ShownKey(line.key);
    const std::size_t verdictColumn = keyColumn + 24;
    head.append(head.size() < verdictColumn ? verdictColumn - head.size() : 2, ' ');
    std::string out = head + std::string(VerdictWords(line.verdict));
    const std::string why = Explanation(text, line);
    if (!why.empty()) {
        out += ": " + why;
    }
    return out + "\n";
}

std::string CountsText(const TextTotals& totals, std::size_t findings) {
    return std::to_string(totals.Count(Verdict::Used)) + " used, " +
           std::to_string(totals.Count(Verdict::Changed)) + " changed, " +
           std::to_string(totals.Count(Verdict::UsedInPart)) + " used in part, " +
           std::to_string(totals.Count(Verdict::Overridden)) + " overridden, " +
           std::to_string(totals.Count(Verdict::NotUsed)) + " not used, " +
           std::to_string(totals.Count(Verdict::Empty)) + " empty; " + std::to_string(findings) +
           (findings == 1 ? " finding" : " findings") + " about the whole text";
}

Json LineJson(const std::string& text, const CheckedLine& line) {
    Json dropped = Json::array();
    for (const core::DroppedPiece& token : line.dropped) {
        dropped.push_back(
            Json{{"text", JsonText(token.text)}, {"problem", data::CodeOf(token.problem)}});
    }
    const std::string why = Explanation(text, line);
    Json entry;
    entry["line"] = line.number;
    entry["offset"] = line.offset;
    entry["length"] = line.length;
    entry["key"] = JsonText(line.key);
    entry["keyRow"] = line.keyRow ? Json(*line.keyRow) : Json(nullptr);
    entry["verdict"] = data::CodeOf(line.verdict);
    entry["reason"] = line.reason == Reason::None ? Json(nullptr) : Json(data::CodeOf(line.reason));
    entry["message"] = why.empty() ? Json(nullptr) : JsonText(why);
    entry["nearestKey"] = line.nearestKey ? Json(*line.nearestKey) : Json(nullptr);
    entry["channelCount"] = line.channelCount;
    entry["modelLine"] = line.modelLine != 0 ? Json(line.modelLine) : Json(nullptr);
    entry["replacedBy"] = line.replacedBy != 0 ? Json(line.replacedBy) : Json(nullptr);
    entry["stored"] = line.storedText     ? JsonText(*line.storedText)
                      : line.storedNumber ? Json(*line.storedNumber)
                                          : Json(nullptr);
    entry["dropped"] = std::move(dropped);
    return entry;
}

// value as DumpJson writes it, each line after the first indented by
// indent more blanks, so that it stands inside a document written piece
// by piece.  JSON strings hold no raw line end, so every "\n" is one.
std::string IndentedJson(const Json& value, std::size_t indent) {
    const std::string dumped = value.dump(2);
    std::string out;
    out.reserve(dumped.size() + indent * 8);
    for (const char c : dumped) {
        out.push_back(c);
        if (c == '\n') {
            out.append(indent, ' ');
        }
    }
    return out;
}

// The members of object, without its braces, each on its own line at
// indent blanks: for the end of a document whose start is written already.
std::string JsonMembers(const Json& object, std::size_t indent) {
    std::string members = IndentedJson(object, indent);
    // "{\n" + blanks ... "\n" + blanks + "}": keep what lies between.
    const std::size_t first = members.find('\n') + 1;
    const std::size_t last = members.rfind('\n');
    return members.substr(first, last - first);
}

// The start of a text's JSON document, up to its "lines": [.
std::string JsonHead(const std::string& path, const std::string& text, const CheckStyle& style,
                     const std::string& pad) {
    std::string head = "{\n";
    if (style.severalFiles) {
        head += pad + "  \"path\": " + IndentedJson(JsonText(path), 0) + ",\n";
    }
    head += pad + "  \"inputLength\": " + std::to_string(text.size()) + ",\n";
    return head + pad + "  \"lines\": [";
}

// The end of a text's JSON document, from the end of its lines on.
std::string JsonTail(const TextTotals& totals, const std::vector<TextFinding>& findings, bool clean,
                     bool anyLine, std::size_t indent) {
    const std::string pad(indent, ' ');
    Json findingsJson = Json::array();
    for (const TextFinding& finding : findings) {
        findingsJson.push_back(
            Json{{"finding", finding.code}, {"message", JsonText(finding.message)}});
    }
    Json rest;
    rest["textLength"] = totals.textLength;
    rest["channelCount"] = totals.channelCount;
    rest["modelLine"] = totals.modelLine != 0 ? Json(totals.modelLine) : Json(nullptr);
    rest["emptyLines"] = totals.Count(Verdict::Empty);
    rest["findings"] = std::move(findingsJson);
    rest["usedWhole"] = clean;
    return (anyLine ? "\n" + pad + "  ]" : std::string("]")) + ",\n" + JsonMembers(rest, indent) +
           "\n" + pad + "}";
}

// The findings and the summary of a text in the text form.
std::string TextTail(const std::string& path, const TextTotals& totals,
                     const std::vector<TextFinding>& findings, const CheckStyle& style) {
    std::string out;
    const std::string where = style.severalFiles ? ShownPath(path) + ": " : std::string();
    for (const TextFinding& finding : findings) {
        out += where + "text: " + finding.message + "\n";
    }
    return out + where + CountsText(totals, findings.size()) + "\n";
}

// Checks one text, writing as it goes; the status: 0 used whole, 1 not.
int CheckOne(const std::string& path, const std::string& text, const CheckStyle& style,
             std::size_t indent, OutputSink& sink, TextTotals& total, std::size_t& totalFindings) {
    const std::string pad(indent, ' ');
    bool clean = true;
    bool anyLine = false;
    if (style.json) {
        sink.Out(JsonHead(path, text, style, pad));
    }
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), 0, sizeof(SysInfoRecord));
    const TextTotals totals = ForEachCheckedLine(text, record.get(), [&](const CheckedLine& line) {
        clean = clean && !IsProblem(line);
        if (!IsShown(line, style)) {
            return;
        }
        if (style.json) {
            sink.Out((anyLine ? ",\n" : "\n") + pad + "    " +
                     IndentedJson(LineJson(text, line), indent + 4));
        } else {
            sink.Out(LineText(text, path, line, style));
        }
        anyLine = true;
    });
    const std::vector<TextFinding> findings = WholeTextFindings(text, totals, *record);
    clean = clean && findings.empty();
    for (std::size_t v = 0; v < data::kVerdicts; ++v) {
        total.counts[v] += totals.counts[v];
    }
    totalFindings += findings.size();
    sink.Out(style.json ? JsonTail(totals, findings, clean, anyLine, indent)
                        : TextTail(path, totals, findings, style));
    return clean ? kExitOk : kExitUnknown;
}

// Every text in turn; a text that cannot be read is said on standard
// error and the others are checked all the same.  The status is the worst
// of all: 2 for a text not read, 1 for one not used whole.
// One text of several: a file, or a URL fetched (and named without its
// password); why it cannot be read goes to standard error.
InputText ReadSource(const std::string& source, const FetchSettings& settings, OutputSink& sink) {
    if (!IsFetchableUrl(source)) {
        InputText input = ReadInput(source);
        if (!input.ok) {
            sink.Err("nimbrel: cannot read " + InputName(source) + ": " + input.error + "\n");
        }
        return input;
    }
    FetchResult fetched = Fetch(source, settings);
    InputText input;
    input.ok = fetched.status == FetchStatus::kOk;
    input.text = std::move(fetched.body);
    if (!input.ok) {
        sink.Err("nimbrel: " + FetchFailureMessage(source, fetched) + "\n");
    }
    return input;
}

int CheckAll(const std::vector<std::string>& paths, const CheckStyle& style,
             const FetchSettings& settings, OutputSink& sink) {
    int worst = kExitOk;
    TextTotals total;
    std::size_t totalFindings = 0;
    std::size_t checked = 0;
    if (style.json && style.severalFiles) {
        sink.Out("{\n  \"files\": [");
    }
    for (const std::string& source : paths) {
        const std::string path = IsFetchableUrl(source) ? DisplayUrl(source) : source;
        const InputText input = ReadSource(source, settings, sink);
        if (!input.ok) {
            worst = std::max(worst, static_cast<int>(kExitUnreadable));
            continue;
        }
        if (style.json && style.severalFiles) {
            sink.Out(checked == 0 ? "\n    " : ",\n    ");
        }
        const int status = CheckOne(path, input.text, style, style.severalFiles ? 4 : 0, sink,
                                    total, totalFindings);
        worst = std::max(worst, status);
        ++checked;
    }
    if (style.json) {
        {
            sink.Out(std::string(checked == 0 ? "]" : "\n  ]") +
                     ",\n  \"usedWhole\": " + (worst == kExitOk ? "true" : "false") + "\n}\n");
        }
    } else if (style.severalFiles) {
        sink.Out("total: " + std::to_string(checked) + " of " + std::to_string(paths.size()) +
                 " files read; " + CountsText(total, totalFindings) + "\n");
    }
    return worst;
}

}  // namespace

std::vector<TextFinding> WholeTextFindings(const std::string& text, const TextTotals& totals,
                                           const SysInfoRecord& record) {
    std::vector<TextFinding> findings = FindTextFindings(text, SummarizeLines(totals));
    const std::string model(FieldText(record.Model));
    if (!model.empty() && !FindFamily(model)) {
        findings.push_back({"unknownModel", "the model " + Quoted(model) +
                                                " is not in the catalogue, so lookup and inspect "
                                                "find no family for it: " +
                                                ModelMissReason(model)});
    }
    return findings;
}

Outcome RunCheck(const Invocation& invocation) {
    const CommandSpec& command = *FindCommand("check");
    CheckStyle style;
    style.json = invocation.Has("--json");
    style.problemsOnly = invocation.Has("--problems");
    if (invocation.operands.size() <= 1) {
        // One text: a text that cannot be read is the command's failure,
        // with nothing on standard output.
        DeviceInput input = ReadDeviceInput(command, invocation);
        if (input.failure) {
            return std::move(*input.failure);
        }
        auto text = std::make_shared<std::string>(std::move(input.text));
        Outcome outcome;
        outcome.err = input.notice;
        outcome.stream = [path = input.path, text, style](OutputSink& sink) {
            TextTotals total;
            std::size_t findings = 0;
            const int status = CheckOne(path, *text, style, 0, sink, total, findings);
            if (style.json) {
                sink.Out("\n");
            }
            return status;
        };
        return outcome;
    }
    style.severalFiles = true;
    const std::vector<std::string> paths = invocation.operands;
    Outcome outcome;
    SettingsOrFailure fetch = FetchSettingsOf(command, invocation);
    if (fetch.failure) {
        return std::move(*fetch.failure);
    }
    outcome.err = fetch.warning;
    outcome.stream = [paths, style, settings = fetch.settings](OutputSink& sink) {
        return CheckAll(paths, style, settings, sink);
    };
    return outcome;
}

}  // namespace nimbrel::tool
