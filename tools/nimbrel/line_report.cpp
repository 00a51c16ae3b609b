// SPDX-License-Identifier: MIT
#include "line_report.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "escape.hpp"

namespace nimbrel::tool {

namespace {

void Collect(const core::LineReport& line, void* context) {
    auto& lines = *static_cast<std::vector<CheckedLine>*>(context);
    CheckedLine checked{line.number,    line.offset,  line.length, std::string(line.key),
                        line.keyRow,    line.verdict, line.reason, line.channelCount,
                        line.modelLine, {},           std::nullopt};
    checked.dropped.assign(line.dropped.begin(), line.dropped.end());
    lines.push_back(std::move(checked));
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A per-channel key without its channel and preset digits: the part that
// names the key.
std::string_view WithoutDigitSuffix(std::string_view key) {
    while (!key.empty() &&
           (std::isxdigit(static_cast<unsigned char>(key.back())) != 0 || key.back() == '-')) {
        key.remove_suffix(1);
    }
    return key;
}

// The library ends a line at every CR and every LF, so a CR LF pair holds
// an empty line between its two bytes; an editor counts the pair as one
// line end.  Gives, for each of the library's lines (in order, numbered from
// 1), the line an editor shows it on, or 0 for the empty line inside a CR
// LF pair, which the check leaves out.
std::vector<std::size_t> NumberAsAnEditorDoes(const std::string& text,
                                              const std::vector<CheckedLine>& lines) {
    std::vector<std::size_t> numbers;
    numbers.reserve(lines.size());
    std::size_t editorLine = 1;
    for (const CheckedLine& line : lines) {
        const bool insideCrLf = line.length == 0 && line.offset > 0 && line.offset < text.size() &&
                                text[line.offset - 1] == '\r' && text[line.offset] == '\n';
        numbers.push_back(insideCrLf ? 0 : editorLine);
        const std::size_t end = line.offset + line.length;
        const bool endsInCrOfAPair =
            end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        if (!endsInCrOfAPair) {
            ++editorLine;
        }
    }
    return numbers;
}

}  // namespace

CheckedText CheckLines(const std::string& text, SysInfoRecord* record) {
    std::unique_ptr<SysInfoRecord> scratch;
    if (record == nullptr) {
        scratch = std::make_unique<SysInfoRecord>();
        std::memset(scratch.get(), 0, sizeof(SysInfoRecord));
        record = scratch.get();
    }
    CheckedText checked;
    std::vector<CheckedLine> libraryLines;
    const core::TextReport report =
        core::ExplainSysInfo(text.c_str(), record, Collect, &libraryLines);
    checked.textLength = report.textLength;
    checked.channelCount = report.channelCount;
    const std::vector<std::size_t> editorLines = NumberAsAnEditorDoes(text, libraryLines);
    const auto editorLineOf = [&](std::size_t libraryLine) {
        // The report numbers its lines 1, 2, ... in the order it gives them.
        return libraryLine == 0 || libraryLine > editorLines.size() ? std::size_t{0}
                                                                    : editorLines[libraryLine - 1];
    };
    checked.modelLine = editorLineOf(report.modelLine);
    for (std::size_t i = 0; i < libraryLines.size(); ++i) {
        CheckedLine& line = libraryLines[i];
        if (editorLines[i] == 0) {
            continue;  // the empty line inside a CR LF pair
        }
        line.number = editorLines[i];
        line.modelLine = editorLineOf(line.modelLine);
        if (line.reason == data::Reason::UnknownKey) {
            line.nearestKey = NearestKey(line.key);
        }
        checked.lines.push_back(std::move(line));
    }
    return checked;
}

LineSummary SummarizeLines(const CheckedText& checked) {
    LineSummary summary;
    for (const CheckedLine& line : checked.lines) {
        if (line.verdict == data::Verdict::Used || line.verdict == data::Verdict::UsedInPart) {
            summary.anyLineUsed = true;
        }
    }
    summary.anyModelLine = checked.modelLine != 0;
    return summary;
}

std::optional<std::string> NearestKey(std::string_view key) {
    if (key.starts_with(kUtf8ByteOrderMark)) {
        key.remove_prefix(kUtf8ByteOrderMark.size());
    }
    const std::string_view stem = WithoutDigitSuffix(key);
    std::optional<std::string> best;
    std::size_t bestDistance = 3;  // more than two edits is no near miss
    for (const data::SysInfoKeyRow& row : data::SysInfoKeyTable) {
        const std::string_view name(row.keyName);
        if (key.substr(0, name.size()) == name || EqualIgnoringCase(key, name) ||
            EqualIgnoringCase(stem, name)) {
            return std::string(name);
        }
        const std::size_t distance = std::min(EditDistance(key, name), EditDistance(stem, name));
        if (name.size() >= 4 && distance < bestDistance) {
            bestDistance = distance;
            best = std::string(name);
        }
    }
    return best;
}

}  // namespace nimbrel::tool
