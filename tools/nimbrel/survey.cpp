// SPDX-License-Identifier: MIT
// nimbrel survey: one row per device of a site.  Sources (URLs, files,
// folders of saved texts, or bare names put into a --url template) are
// read one at a time; at most --jobs devices are fetched at once, and
// rows are written in the order of the sources as soon as each is
// complete.  A worker never runs more than a fixed window ahead of the
// row being written, so memory does not grow with the number of devices.
// What goes into a row is survey_row.cpp's.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "commands.hpp"
#include "escape.hpp"
#include "fetch.hpp"
#include "input.hpp"
#include "platform.hpp"
#include "survey_row.hpp"
#include "terminal.hpp"

namespace nimbrel::tool {

namespace {

enum class RowClass { kOk, kFindings, kNotRead };

// What a row counts as in the summary.
struct RowKind {
    RowClass rowClass = RowClass::kNotRead;
    bool unreachable = false;
};

// A row as the writer takes it: formatted by the worker that made it.
struct FinishedRow {
    RowClass rowClass = RowClass::kNotRead;
    bool unreachable = false;
    std::string line;
};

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

// The row of one source, into fields (EmptyRow's columns).
RowKind SurveyOne(const std::string& source, const SurveySettings& settings, Json& fields) {
    RowKind kind;
    std::string url;
    if (IsFetchableUrl(source)) {
        url = source;
    } else if (settings.urlTemplate && source.find("://") == std::string::npos) {
        url = FillTemplate(*settings.urlTemplate, source);
    } else if (source.find("://") != std::string::npos) {
        fields["status"] = "failed";
        fields["error"] =
            JsonText(Quoted(DisplayUrl(source)) + " is not an http:// or https:// address");
        return kind;
    }
    std::string text;
    std::string host;
    if (!url.empty()) {
        fields["url"] = JsonText(DisplayUrl(url));
        FetchResult fetched;
        for (int attempt = 0;; ++attempt) {
            fetched = Fetch(url, settings.fetch);
            const bool connectionFailed = fetched.status == FetchStatus::kUnreachable ||
                                          fetched.status == FetchStatus::kNoAnswer;
            if (!connectionFailed || attempt >= settings.retries) {
                break;
            }
        }
        if (fetched.status != FetchStatus::kOk) {
            fields["status"] = StatusWord(fetched);
            fields["error"] = JsonText(FetchFailureMessage(url, fetched));
            kind.unreachable = fetched.status == FetchStatus::kUnreachable;
            return kind;
        }
        text = std::move(fetched.body);
        host = UrlHost(url);
    } else {
        InputText read = ReadInput(source);
        if (!read.ok) {
            fields["status"] = "unreadable";
            fields["error"] = JsonText("cannot read " + InputName(source) + ": " + read.error);
            return kind;
        }
        text = std::move(read.text);
    }
    kind.rowClass = FillFromText(fields, text, host) ? RowClass::kOk : RowClass::kFindings;
    return kind;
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

bool WriteOut(std::FILE* out, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

// --- the run -------------------------------------------------------------------

std::optional<int> Number(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return std::stoi(*text);
}

bool IsListed(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t\r");
    return start != std::string::npos && line[start] != '#';
}

// Counts the sources of a --from file without keeping them, for the
// progress line; none when it cannot be read.
std::optional<std::size_t> CountListed(const std::string& path) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::size_t count = 0;
    std::string line;
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c == EOF || c == '\n') {
            count += IsListed(line) ? 1 : 0;
            line.clear();
            if (c == EOF) {
                break;
            }
        } else {
            line += static_cast<char>(c);
        }
    }
    (void)std::fclose(file);
    return count;
}

// The tallies of the summary line.
struct Summary {
    std::size_t ok = 0;
    std::size_t withFindings = 0;
    std::size_t notRead = 0;
    std::size_t unreachable = 0;

    void Add(const FinishedRow& row) {
        switch (row.rowClass) {
            case RowClass::kOk: ++ok; break;
            case RowClass::kFindings: ++withFindings; break;
            case RowClass::kNotRead: ++notRead; break;
        }
        unreachable += row.unreachable ? 1 : 0;
    }
    std::size_t Devices() const { return ok + withFindings + notRead; }
    std::string Line() const {
        const std::size_t devices = Devices();
        return "survey: " + std::to_string(devices) + (devices == 1 ? " device: " : " devices: ") +
               std::to_string(ok) + " ok, " + std::to_string(withFindings) + " with findings, " +
               std::to_string(notRead) + " not read (" + std::to_string(unreachable) +
               " unreachable)\n";
    }
};

// The progress line on a terminal: at most five times a second.
class Progress {
public:
    Progress(bool shown, std::optional<std::size_t> total) : shown_(shown), total_(total) {}

    void Update(const Summary& summary) {
        const auto now = std::chrono::steady_clock::now();
        if (!shown_ || now - last_ < std::chrono::milliseconds(200)) {
            return;
        }
        last_ = now;
        const std::size_t done = summary.Devices();
        const double seconds = std::chrono::duration<double>(now - started_).count();
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
        std::string line = "\rsurvey: " + std::to_string(done) +
                           (total_ ? "/" + std::to_string(*total_) : std::string()) + " devices, " +
                           std::to_string(summary.notRead) + " failed, ";
        char figure[32];
        (void)std::snprintf(figure, sizeof figure, "%.1f/s", rate);
        line += figure;
        if (total_ && rate > 0 && *total_ >= done) {
            const auto left = std::llround(static_cast<double>(*total_ - done) / rate);
            (void)std::snprintf(figure, sizeof figure, ", %lld:%02lld left", left / 60, left % 60);
            line += figure;
        }
        Write(line + "\x1b[K");
    }

    void Clear() const {
        if (shown_) {
            Write("\r\x1b[K");
        }
    }

private:
    static void Write(const std::string& text) {
        (void)std::fputs(text.c_str(), stderr);
        (void)std::fflush(stderr);
    }

    bool shown_;
    std::optional<std::size_t> total_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_ = started_ - std::chrono::seconds(1);
};

// The workers and the writer.  Workers take the next source, make its row
// and leave it under its number; the writer writes the rows in number
// order.  A worker waits while it would run more than `window` rows ahead
// of the writer.
class SurveyRun {
public:
    SurveyRun(const SurveySettings& settings, SourceReader& reader)
        : settings_(settings),
          reader_(reader),
          window_(static_cast<std::size_t>(settings.jobs) * 4) {}

    // Writes every row to out; false when out could not be written.
    bool Run(std::FILE* out, Progress& progress) {
        std::vector<std::thread> workers;
        workers.reserve(static_cast<std::size_t>(settings_.jobs));
        for (int i = 0; i < settings_.jobs; ++i) {
            workers.emplace_back([this] { Work(); });
        }
        bool written = !settings_.csv || WriteOut(out, CsvHeader());
        FinishedRow row;
        while (NextRow(row)) {
            written = written && WriteOut(out, row.line);
            summary_.Add(row);
            progress.Update(summary_);
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        return written;
    }

    const Summary& summary() const { return summary_; }
    const std::string& listError() const { return listError_; }

private:
    void Work() {
        for (;;) {
            std::string source;
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> guard(lock_);
                roomFreed_.wait(
                    guard, [this] { return sourcesEnded_ || handedOut_ < written_ + window_; });
                std::optional<std::string> next;
                if (!sourcesEnded_) {
                    next = reader_.Next(listError_);
                }
                if (!next) {
                    sourcesEnded_ = true;
                    rowDone_.notify_all();
                    roomFreed_.notify_all();
                    return;
                }
                source = std::move(*next);
                index = handedOut_++;
            }
            Json fields = EmptyRow(DisplayUrl(source));
            const RowKind kind = SurveyOne(source, settings_, fields);
            FinishedRow finished{kind.rowClass, kind.unreachable, FormatRow(fields, settings_.csv)};
            {
                const std::lock_guard<std::mutex> guard(lock_);
                finished_.emplace(index, std::move(finished));
            }
            rowDone_.notify_all();
        }
    }

    // The next row in source order, once it is finished; false at the end.
    bool NextRow(FinishedRow& row) {
        std::unique_lock<std::mutex> guard(lock_);
        rowDone_.wait(guard, [this] {
            return finished_.contains(written_) || (sourcesEnded_ && written_ == handedOut_);
        });
        const auto found = finished_.find(written_);
        if (found == finished_.end()) {
            return false;
        }
        row = std::move(found->second);
        finished_.erase(found);
        ++written_;
        roomFreed_.notify_all();
        return true;
    }

    const SurveySettings& settings_;
    SourceReader& reader_;
    const std::size_t window_;
    std::mutex lock_;
    std::condition_variable rowDone_;
    std::condition_variable roomFreed_;
    std::map<std::size_t, FinishedRow> finished_;
    std::size_t handedOut_ = 0;
    std::size_t written_ = 0;
    bool sourcesEnded_ = false;
    std::string listError_;
    Summary summary_;
};

// What the options ask for, or the usage failure they make.
std::optional<Outcome> ReadSettings(const CommandSpec& command, const Invocation& invocation,
                                    SurveySettings& settings, std::string& warning) {
    SettingsOrFailure fetch = FetchSettingsOf(command, invocation);
    if (fetch.failure) {
        return std::move(fetch.failure);
    }
    settings.fetch = fetch.settings;
    warning = fetch.warning;
    settings.urlTemplate = invocation.Value("--url");
    settings.jobs = Number(invocation.Value("--jobs")).value_or(16);
    settings.retries = Number(invocation.Value("--retries")).value_or(1);
    settings.csv = invocation.Value("--format").value_or("jsonl") == "csv";
    if (invocation.operands.empty() && !invocation.Has("--from")) {
        return UsageFailure(&command,
                            "no sources: name them, or give --from FILE (- for standard input)");
    }
    if (settings.urlTemplate && settings.urlTemplate->find("{host}") == std::string::npos) {
        return UsageFailure(&command, "--url: the template has no {host}");
    }
    if (settings.urlTemplate && !IsFetchableUrl(*settings.urlTemplate)) {
        return UsageFailure(&command, "--url: the template is not an http:// or https:// address");
    }
    return std::nullopt;
}

// How many sources there are, when that is known before reading them: not
// for standard input, nor when a folder stands for its files.
std::optional<std::size_t> SourceTotal(const Invocation& invocation,
                                       const SurveySettings& settings) {
    std::size_t total = invocation.operands.size();
    for (const std::string& source : invocation.operands) {
        std::error_code error;
        if (!IsFetchableUrl(source) && !settings.urlTemplate &&
            std::filesystem::is_directory(std::filesystem::path(source), error)) {
            return std::nullopt;
        }
    }
    if (const auto from = invocation.Value("--from")) {
        const std::optional<std::size_t> listed = *from == "-" ? std::nullopt : CountListed(*from);
        if (!listed) {
            return std::nullopt;
        }
        total += *listed;
    }
    return total;
}

}  // namespace

std::string SurveyNumberProblem(std::string_view value, int low, int high) {
    std::string words =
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
    SurveySettings settings;
    std::string warning;
    if (std::optional<Outcome> failure = ReadSettings(command, invocation, settings, warning)) {
        return std::move(*failure);
    }
    const std::optional<std::string> fromPath = invocation.Value("--from");
    std::FILE* from = nullptr;
    if (fromPath) {
        from = *fromPath == "-" ? stdin : OpenForReading(*fromPath);
        if (from == nullptr) {
            return Failure(kExitUnreadable,
                           "cannot read " + InputName(*fromPath) + ": " + std::strerror(errno));
        }
    }
    const std::optional<std::string> outputPath = invocation.Value("--output");
    std::FILE* out = outputPath ? std::fopen(outputPath->c_str(), "wb") : stdout;
    if (out == nullptr) {
        const std::string why = std::strerror(errno);
        if (from != nullptr && from != stdin) {
            (void)std::fclose(from);
        }
        return Failure(kExitOutput, "cannot write " + InputName(*outputPath) + ": " + why);
    }

    if (!warning.empty()) {
        (void)std::fputs(warning.c_str(), stderr);
    }
    SourceReader reader(invocation.operands, from);
    reader.ExpandFolders(!settings.urlTemplate);
    Progress progress(StderrIsTerminal(), SourceTotal(invocation, settings));
    SurveyRun run(settings, reader);
    bool written = run.Run(out, progress);
    progress.Clear();
    if (from != nullptr && from != stdin) {
        (void)std::fclose(from);
    }
    if (outputPath && std::fclose(out) != 0) {
        written = false;
    }
    if (!written) {
        return Failure(kExitOutput, outputPath ? "cannot write " + InputName(*outputPath)
                                               : std::string("cannot write standard output"));
    }
    Outcome outcome;
    outcome.err = run.summary().Line();
    bool notRead = run.summary().notRead > 0;
    if (!run.listError().empty()) {
        outcome.err += "nimbrel: " + run.listError() + "\n";
        notRead = true;
    }
    outcome.status = notRead                          ? kExitUnreadable
                     : run.summary().withFindings > 0 ? kExitUnknown
                                                      : kExitOk;
    return outcome;
}

}  // namespace nimbrel::tool
