// SPDX-License-Identifier: MIT
// nimbrel survey: one row per device of a site.  Sources (URLs, files,
// folders of saved texts, or bare names put into a --url template) are
// read one at a time; at most --jobs devices are fetched at once, and
// rows are written in the order of the sources as soon as each is
// complete.  A worker never runs more than a fixed window ahead of the
// row being written, so memory does not grow with the number of devices.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "commands.hpp"
#include "escape.hpp"
#include "fetch.hpp"
#include "input.hpp"
#include "inspect.hpp"
#include "json_output.hpp"
#include "line_report.hpp"
#include "platform.hpp"
#include "record_fields.hpp"
#include "terminal.hpp"
#include "text_findings.hpp"
#include "url_text.hpp"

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
    std::size_t changed = 0;     // used, but the record holds less than the line said
    std::size_t overridden = 0;  // used, then replaced by a later line of the same key
    bool anyLineUsed = false;
    bool usedWhole = true;                   // what check's exit status 0 means
    std::vector<LineVerdictEntry> verdicts;  // the lines not used as they stand
    std::vector<TextFinding> findings;
};

std::string_view ReasonName(LineReason reason) {
    switch (reason) {
        case LineReason::kNone: return "";
        case LineReason::kNoEquals: return "noEquals";
        case LineReason::kLineTooLong: return "lineTooLong";
        case LineReason::kKeyUnusable: return "keyUnusable";
        case LineReason::kUnknownKey: return "unknownKey";
        case LineReason::kFormNotAllowed: return "formNotAllowed";
        case LineReason::kBlankValue: return "blankValue";
        case LineReason::kValueNotConverted: return "valueNotConverted";
        case LineReason::kModelTooLong: break;
    }
    return "modelTooLong";
}

// The one place the survey reads the line report: it fills record as the
// parser does and counts the lines.
LineTally TallyLines(const std::string& text, SysInfoRecord& record) {
    const CheckedText checked = CheckLines(text, &record);
    LineTally tally;
    std::unordered_set<std::string> laterKeys;
    std::vector<bool> overridden(checked.lines.size(), false);
    for (std::size_t i = checked.lines.size(); i-- > 0;) {
        const CheckedLine& line = checked.lines[i];
        if (line.verdict == LineVerdict::kUsed || line.verdict == LineVerdict::kUsedInPart) {
            overridden[i] = !laterKeys.insert(line.key).second;
        }
    }
    for (std::size_t i = 0; i < checked.lines.size(); ++i) {
        const CheckedLine& line = checked.lines[i];
        std::string_view verdict;
        switch (line.verdict) {
            case LineVerdict::kEmpty: continue;
            case LineVerdict::kUsed: tally.anyLineUsed = true; break;
            case LineVerdict::kUsedInPart:
                tally.anyLineUsed = true;
                tally.usedWhole = false;
                ++tally.changed;
                verdict = "usedInPart";
                break;
            case LineVerdict::kNotUsed:
                tally.usedWhole = false;
                ++tally.notUsed;
                verdict = "notUsed";
                break;
        }
        if (overridden[i]) {
            ++tally.overridden;
            verdict = verdict.empty() ? std::string_view("overridden") : verdict;
        }
        if (!verdict.empty()) {
            tally.verdicts.push_back({line.number, line.key, verdict, ReasonName(line.reason)});
        }
    }
    tally.findings = FindTextFindings(text, SummarizeLines(checked));
    if (!tally.findings.empty()) {
        tally.usedWhole = false;
    }
    return tally;
}

// --- one row -----------------------------------------------------------------

enum class RowClass { kOk, kFindings, kNotRead };

struct Row {
    RowClass rowClass = RowClass::kNotRead;
    bool unreachable = false;
    Json fields;  // in column order
};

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

Json TokenNames(TokenKind kind, std::int32_t value) {
    Json names = Json::array();
    for (std::string_view token : DecodeTokens(kind, value).tokens) {
        names.push_back(std::string(token));
    }
    return names;
}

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

void FillFromText(Json& row, const std::string& text, const std::string& host) {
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
    const std::optional<FamilyView> family = FindFamily(model);
    if (family) {
        row["FriendlyName"] = JsonText(family->friendlyName);
        row["familyCode"] = JsonText(family->familyCode);
    }
    for (const CountPair& pair : CountPairs()) {
        row[std::string(pair.device)] = SysInfoFieldNamed(pair.device).integer(*record, 0);
        if (family) {
            row[std::string(pair.family)] =
                ServerParamFieldNamed(pair.family).integer(family->params);
        }
    }
    struct CodecColumns {
        std::string_view device;
        std::string_view family;
        TokenKind kind;
        std::int32_t deviceValue;
        std::int32_t familyValue;
    };
    const CodecColumns codecs[] = {
        {"VideoCodec", "videoCodec", TokenKind::kVideoCodec, record->VideoCodec,
         family ? family->params.videoCodecMask : 0},
        {"AudioCodec", "audioCodec", TokenKind::kAudioCodec, record->AudioCodec,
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
}

// --- the sources ---------------------------------------------------------------

struct SurveySettings {
    FetchSettings fetch;
    std::optional<std::string> urlTemplate;
    int jobs = 16;
    int retries = 1;
    bool csv = false;
};

// Puts name where the template says {host}: bytes that cannot stand in an
// address as they are are percent-encoded, so a name cannot add a user,
// a port or a path of its own.
std::string FillTemplate(const std::string& pattern, std::string_view name) {
    std::string encoded;
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
            c == ':' || c == '[' || c == ']') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    std::string url;
    std::size_t from = 0;
    for (std::size_t at; (at = pattern.find("{host}", from)) != std::string::npos; from = at + 6) {
        url += pattern.substr(from, at - from) + encoded;
    }
    return url + pattern.substr(from);
}

Row SurveyOne(const std::string& source, const SurveySettings& settings) {
    Row row;
    row.fields = EmptyRow(DisplayUrl(source));
    std::string url;
    if (IsFetchableUrl(source)) {
        url = source;
    } else if (settings.urlTemplate && source.find("://") == std::string::npos) {
        url = FillTemplate(*settings.urlTemplate, source);
    } else if (source.find("://") != std::string::npos) {
        row.fields["status"] = "failed";
        row.fields["error"] = JsonText("\"" + EscapeText(DisplayUrl(source)) +
                                       "\" is not an http:// or https:// address");
        return row;
    }
    std::string text;
    std::string host;
    if (!url.empty()) {
        row.fields["url"] = JsonText(DisplayUrl(url));
        FetchResult fetched;
        for (int attempt = 0;; ++attempt) {
            fetched = Fetch(url, settings.fetch);
            if (fetched.status != FetchStatus::kUnreachable || attempt >= settings.retries) {
                break;
            }
        }
        if (fetched.status != FetchStatus::kOk) {
            row.fields["status"] = StatusWord(fetched);
            row.fields["error"] = JsonText(FetchFailureMessage(url, fetched));
            row.unreachable = fetched.status == FetchStatus::kUnreachable;
            return row;
        }
        text = std::move(fetched.body);
        host = UrlHost(url);
    } else {
        InputText read = ReadInput(source);
        if (!read.ok) {
            row.fields["status"] = "unreadable";
            row.fields["error"] = JsonText("cannot read " + InputName(source) + ": " + read.error);
            return row;
        }
        text = std::move(read.text);
    }
    FillFromText(row.fields, text, host);
    const bool clean = row.fields["linesNotUsed"] == 0 && row.fields["linesChanged"] == 0 &&
                       row.fields["findings"].empty() && row.fields["status"] == "ok";
    row.rowClass = clean ? RowClass::kOk : RowClass::kFindings;
    return row;
}

// Hands out the sources one at a time: the operands, then the lines of
// --from (blank lines and "#" comments left out); a folder stands for the
// files in it, in name order.
class SourceReader {
public:
    SourceReader(std::vector<std::string> operands, std::FILE* from)
        : pending_(std::move(operands)), from_(from) {}

    std::optional<std::string> Next(std::string& error) {
        for (;;) {
            if (next_ < pending_.size()) {
                std::string source = std::move(pending_[next_++]);
                if (next_ == pending_.size()) {
                    pending_.clear();
                    next_ = 0;
                }
                if (expandFolders_ && IsFolder(source)) {
                    Expand(source);
                    continue;
                }
                return source;
            }
            if (from_ == nullptr) {
                return std::nullopt;
            }
            std::string line;
            int c = 0;
            while ((c = std::fgetc(from_)) != EOF && c != '\n') {
                line += static_cast<char>(c);
            }
            if (c == EOF && line.empty()) {
                if (std::ferror(from_) != 0) {
                    error = "cannot read the --from list";
                }
                from_ = nullptr;
                return std::nullopt;
            }
            const std::size_t start = line.find_first_not_of(" \t\r");
            const std::size_t end = line.find_last_not_of(" \t\r");
            if (start == std::string::npos || line[start] == '#') {
                continue;
            }
            pending_.push_back(line.substr(start, end - start + 1));
        }
    }

    void ExpandFolders(bool on) { expandFolders_ = on; }

private:
    static bool IsFolder(const std::string& source) {
        std::error_code error;
        return std::filesystem::is_directory(std::filesystem::path(source), error);
    }

    void Expand(const std::string& folder) {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(folder), error)) {
            std::error_code typeError;
            if (entry.is_regular_file(typeError)) {
                // The folder as given, then "/" and the name: the same on
                // Windows, where "/" separates too.
                const bool endsInSeparator =
                    !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
                files.push_back(folder + (endsInSeparator ? "" : "/") +
                                entry.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(next_), files.begin(),
                        files.end());
    }

    std::vector<std::string> pending_;
    std::size_t next_ = 0;
    std::FILE* from_;
    bool expandFolders_ = true;
};

// --- writing the rows ----------------------------------------------------------

std::string CsvField(const Json& value, bool deviceText) {
    std::string text;
    if (value.is_null()) {
        return text;
    }
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (value.is_array()) {
        for (const Json& item : value) {
            text += (text.empty() ? "" : " ") + item.get<std::string>();
        }
    } else {
        text = value.dump();
    }
    if (deviceText && !text.empty() &&
        (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t' ||
         text[0] == '\r')) {
        text.insert(0, "'");  // no spreadsheet formula from a device's text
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

std::string CsvHeader() {
    std::string line;
    for (std::string_view column : kColumns) {
        line += (line.empty() ? "" : ",") + std::string(column);
    }
    return line + "\r\n";
}

std::string FormatRow(const Row& row, bool csv) {
    if (!csv) {
        return row.fields.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    std::string line;
    bool first = true;
    for (std::string_view column : kColumns) {
        const bool deviceText =
            std::find(std::begin(kDeviceTextColumns), std::end(kDeviceTextColumns), column) !=
            std::end(kDeviceTextColumns);
        line += (first ? "" : ",") + CsvField(row.fields[std::string(column)], deviceText);
        first = false;
    }
    return line + "\r\n";
}

bool WriteOut(std::FILE* out, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

std::string Duration(double seconds) {
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

// --- the run -------------------------------------------------------------------

std::optional<int> Number(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return std::stoi(*text);
}

// Counts the sources of a --from file without keeping them, for the
// progress line; none for standard input.
std::optional<std::size_t> CountListed(const std::string& path) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::size_t count = 0;
    std::string line;
    for (int c = 0; c != EOF;) {
        c = std::fgetc(file);
        if (c == EOF || c == '\n') {
            const std::size_t start = line.find_first_not_of(" \t\r");
            if (start != std::string::npos && line[start] != '#') {
                ++count;
            }
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    (void)std::fclose(file);
    return count;
}

}  // namespace

std::string SurveyNumberProblem(std::string_view value, int low, int high) {
    const std::string words =
        "is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (value.empty() || value.size() > 6 ||
        value.find_first_not_of("0123456789") != std::string_view::npos) {
        return words;
    }
    const int n = std::stoi(std::string(value));
    return n >= low && n <= high ? std::string() : words;
}

Outcome RunSurvey(const Invocation& invocation) {
    const CommandSpec& command = *FindCommand("survey");
    SettingsOrFailure fetch = FetchSettingsOf(command, invocation);
    if (fetch.failure) {
        return std::move(*fetch.failure);
    }
    SurveySettings settings;
    settings.fetch = fetch.settings;
    settings.urlTemplate = invocation.Value("--url");
    settings.jobs = Number(invocation.Value("--jobs")).value_or(16);
    settings.retries = Number(invocation.Value("--retries")).value_or(1);
    settings.csv = invocation.Value("--format").value_or("jsonl") == "csv";
    const std::optional<std::string> fromPath = invocation.Value("--from");
    if (invocation.operands.empty() && !fromPath) {
        return UsageFailure(&command,
                            "no sources: name them, or give --from FILE (- for standard "
                            "input)");
    }
    if (settings.urlTemplate && settings.urlTemplate->find("{host}") == std::string::npos) {
        return UsageFailure(&command, "--url: the template has no {host}");
    }
    if (settings.urlTemplate && !IsFetchableUrl(*settings.urlTemplate)) {
        return UsageFailure(&command, "--url: the template is not an http:// or https:// address");
    }

    std::FILE* from = nullptr;
    std::size_t total = invocation.operands.size();
    bool totalKnown = true;
    if (fromPath) {
        if (*fromPath == "-") {
            from = stdin;
            totalKnown = false;
        } else {
            from = OpenForReading(*fromPath);
            if (from == nullptr) {
                return Failure(kExitUnreadable,
                               "cannot read " + InputName(*fromPath) + ": " + std::strerror(errno));
            }
            const std::optional<std::size_t> listed = CountListed(*fromPath);
            total += listed.value_or(0);
            totalKnown = totalKnown && listed.has_value();
        }
    }
    std::FILE* out = stdout;
    const std::optional<std::string> outputPath = invocation.Value("--output");
    if (outputPath) {
        out = std::fopen(outputPath->c_str(), "wb");
        if (out == nullptr) {
            if (from != nullptr && from != stdin) {
                (void)std::fclose(from);
            }
            return Failure(kExitOutput,
                           "cannot write " + InputName(*outputPath) + ": " + std::strerror(errno));
        }
    }
    // A folder among the sources stands for its files, but total counted
    // it as one: the progress line then shows no total.
    for (const std::string& source : invocation.operands) {
        std::error_code error;
        if (!IsFetchableUrl(source) && !settings.urlTemplate &&
            std::filesystem::is_directory(std::filesystem::path(source), error)) {
            totalKnown = false;
        }
    }

    InitializeFetching();
    if (!fetch.warning.empty()) {
        std::fputs(fetch.warning.c_str(), stderr);
    }
    SourceReader reader(invocation.operands, from);
    reader.ExpandFolders(!settings.urlTemplate);

    // Shared between the workers and this thread, under one lock.
    std::mutex lock;
    std::condition_variable rowDone;
    std::condition_variable roomFreed;
    std::map<std::size_t, Row> finished;
    std::size_t handedOut = 0;
    std::size_t written = 0;
    bool sourcesEnded = false;
    std::string listError;
    const std::size_t window = static_cast<std::size_t>(settings.jobs) * 4;

    const auto work = [&] {
        for (;;) {
            std::string source;
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> guard(lock);
                roomFreed.wait(guard, [&] { return sourcesEnded || handedOut < written + window; });
                if (sourcesEnded) {
                    return;
                }
                std::optional<std::string> next = reader.Next(listError);
                if (!next) {
                    sourcesEnded = true;
                    rowDone.notify_all();
                    roomFreed.notify_all();
                    return;
                }
                source = std::move(*next);
                index = handedOut++;
            }
            Row row = SurveyOne(source, settings);
            {
                std::lock_guard<std::mutex> guard(lock);
                finished.emplace(index, std::move(row));
            }
            rowDone.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < settings.jobs; ++i) {
        workers.emplace_back(work);
    }

    const bool progress = StderrIsTerminal();
    const auto started = std::chrono::steady_clock::now();
    auto lastProgress = started - std::chrono::seconds(1);
    std::size_t ok = 0;
    std::size_t withFindings = 0;
    std::size_t notRead = 0;
    std::size_t unreachable = 0;
    bool outputFailed = false;
    if (settings.csv && !WriteOut(out, CsvHeader())) {
        outputFailed = true;
    }
    for (;;) {
        Row row;
        {
            std::unique_lock<std::mutex> guard(lock);
            rowDone.wait(guard, [&] {
                return finished.count(written) != 0 || (sourcesEnded && written == handedOut);
            });
            auto found = finished.find(written);
            if (found == finished.end()) {
                break;
            }
            row = std::move(found->second);
            finished.erase(found);
        }
        if (!outputFailed && !WriteOut(out, FormatRow(row, settings.csv))) {
            outputFailed = true;
        }
        switch (row.rowClass) {
            case RowClass::kOk: ++ok; break;
            case RowClass::kFindings: ++withFindings; break;
            case RowClass::kNotRead: ++notRead; break;
        }
        unreachable += row.unreachable ? 1 : 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++written;
        }
        roomFreed.notify_all();
        const auto now = std::chrono::steady_clock::now();
        if (progress && now - lastProgress >= std::chrono::milliseconds(200)) {
            lastProgress = now;
            const double seconds = std::chrono::duration<double>(now - started).count();
            const double rate = seconds > 0 ? static_cast<double>(written) / seconds : 0.0;
            std::string line = "\rsurvey: " + std::to_string(written) +
                               (totalKnown ? "/" + std::to_string(total) : std::string()) +
                               " devices, " + std::to_string(notRead) + " failed, ";
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.1f", rate);
            line += std::string(figure) + "/s";
            if (totalKnown && rate > 0 && total >= written) {
                line += ", " + Duration(static_cast<double>(total - written) / rate) + " left";
            }
            line += "\x1b[K";
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (from != nullptr && from != stdin) {
        (void)std::fclose(from);
    }
    if (outputPath && std::fclose(out) != 0) {
        outputFailed = true;
    }
    if (progress) {
        std::fputs("\r\x1b[K", stderr);
    }
    Outcome outcome;
    if (outputFailed) {
        outcome = Failure(kExitOutput, outputPath ? "cannot write " + InputName(*outputPath)
                                                  : std::string("cannot write standard output"));
        return outcome;
    }
    const std::size_t devices = ok + withFindings + notRead;
    outcome.err = "survey: " + std::to_string(devices) +
                  (devices == 1 ? " device: " : " devices: ") + std::to_string(ok) + " ok, " +
                  std::to_string(withFindings) + " with findings, " + std::to_string(notRead) +
                  " not read (" + std::to_string(unreachable) + " unreachable)\n";
    if (!listError.empty()) {
        outcome.err += "nimbrel: " + listError + "\n";
        notRead += 1;
    }
    outcome.status = notRead > 0 ? kExitUnreadable : withFindings > 0 ? kExitUnknown : kExitOk;
    return outcome;
}

}  // namespace nimbrel::tool
