// SPDX-License-Identifier: MIT
// Parsing a device's text: two linear passes over it, measured once.  The
// first takes only the Model lines, which fix the channel count: it looks
// for the key's name and splits only the lines that hold it.  The second
// takes every other key, whose per-channel forms depend on that count,
// walking the text line by line.  Both cut and split a line with ScanLine
// and SplitLine, reading key and value where they stand.  No heap, no I/O.
//
// The line report runs the same passes with an Explainer, which records
// what the per-line code decided; the plain parse runs them with none, and
// the report's branches are compiled out of it.
#include "sysinfo/sysinfo_parser.hpp"

#include <cstddef>
#include <string_view>

#include "data/table_text.hpp"

#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_lines.hpp"
#include "sysinfo/sysinfo_record.hpp"
#include "sysinfo/sysinfo_scan.hpp"
#include "sysinfo/sysinfo_values.hpp"

namespace nimbrel::sysinfo {

namespace {

constexpr std::string_view kModelKey(
    data::SysInfoKeyTable[data::kModelRow].keyName,
    static_cast<std::size_t>(data::SysInfoKeyTable[data::kModelRow].nameLength));

// What the report keeps while the passes run.
struct Explainer {
    LineReport line{};
    DroppedPieces dropped;
    char model[sizeof(SysInfoRecord::Model)] = {};         // what a Model line stores
    std::size_t lastModelOffset = std::string_view::npos;  // of the last usable Model line
};

// Pass 1: the channel count of the last usable Model line, or 0.  A line
// whose key is Model holds the name "Model", so the lines without it are
// passed over unread.
template <bool kExplain>
std::int32_t ReadModelLines(std::string_view text, SysInfoRecord& record,
                            Explainer* explainer) noexcept {
    const char* const end = text.data() + text.size();
    std::int32_t channelCount = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = FindName(text, from, kModelKey);
        if (at == std::string_view::npos) {
            return channelCount;
        }
        std::size_t begin = at;
        while (begin > 0 && !IsLineEnd(text[begin - 1])) {
            --begin;
        }
        const char* line = text.data() + begin;
        const LineScan scan = ScanLine(line, end);
        KeyValue kv;
        if (SplitLine(line, scan, kv) == LineSplit::Split && kv.key == kModelKey) {
            channelCount = StoreModelValue(kv.value, record);
            if constexpr (kExplain) {
                explainer->lastModelOffset = begin;
            }
        }
        from = NextLineOffset(begin, scan.length, text.size());  // each line is read once
    }
}

// The reason a line that did not split is not used.
constexpr Reason ReasonOf(LineSplit split) noexcept {
    switch (split) {
        case LineSplit::TooLong: return Reason::LineTooLong;
        case LineSplit::NoEquals: return Reason::NoEquals;
        case LineSplit::KeyUnusable: return Reason::KeyUnusable;
        case LineSplit::BlankValue: return Reason::BlankValue;
        case LineSplit::Split: break;
    }
    return Reason::None;
}

// Takes a split line when its key is one of rows 1 to 16 in a form
// channelCount allows.
template <bool kExplain>
void ReadOtherLine(const KeyValue& kv, std::int32_t channelCount, SysInfoRecord& record,
                   Explainer* explainer) noexcept {
    const data::SysInfoKeyRow* row = FindSysInfoKey(kv.key);
    if (row == nullptr) {
        if constexpr (kExplain) {
            explainer->line.reason = Reason::UnknownKey;
        }
        return;
    }
    KeyIndices indices;
    const bool accepted = CheckKeyForm(kv.key, *row, channelCount, indices);
    if constexpr (kExplain) {
        explainer->line.keyRow = static_cast<std::size_t>(row - data::SysInfoKeyTable);
        if (!accepted) {
            explainer->line.reason = Reason::FormNotAllowed;
            return;
        }
        LineReport& report = explainer->line;
        report.channel = indices.channel;
        report.preset = indices.preset;
        switch (StoreSysInfoValue(kv.value, *row, indices, record, &explainer->dropped)) {
            case StoreResult::NotConverted: report.reason = Reason::ValueNotConverted; return;
            case StoreResult::Cut:
                report.verdict = Verdict::Changed;
                report.reason = Reason::TextCut;
                return;
            case StoreResult::Stopped:
                report.verdict = Verdict::Changed;
                report.reason = Reason::NumberStopped;
                return;
            case StoreResult::Stored: break;
        }
        report.piecesUsed = explainer->dropped.used;
        if (explainer->dropped.count == 0) {
            report.verdict = Verdict::Used;
        } else if (explainer->dropped.used == 0) {
            report.reason = Reason::NoTokenUsed;  // the field is as it was
        } else {
            report.verdict = Verdict::UsedInPart;
        }
    } else if (accepted) {
        static_cast<void>(StoreSysInfoValue(kv.value, *row, indices, record));
    }
}

// Pass 2: every key but Model, in the forms channelCount allows.  Lines of
// 299 characters or more, and lines without "=", are skipped.  With an
// explainer, every line is reported, Model lines with what pass 1 did.
template <bool kExplain>
void ReadOtherLines(std::string_view text, std::int32_t channelCount, SysInfoRecord& record,
                    Explainer* explainer, LineVisitor visit, void* context) noexcept {
    const char* const end = text.data() + text.size();
    std::size_t offset = 0;
    std::size_t number = 0;
    while (offset < text.size()) {
        const char* line = text.data() + offset;
        const LineScan scan = ScanLine(line, end);
        KeyValue kv;
        const LineSplit split = SplitLine(line, scan, kv);
        if constexpr (kExplain) {
            LineReport& report = explainer->line;
            const LineReport keep = report;  // the fields that hold for every line
            report = LineReport{};
            report.channelCount = keep.channelCount;
            report.modelLine = keep.modelLine;
            report.number = ++number;
            report.offset = offset;
            report.length = scan.length;
            report.verdict = Verdict::NotUsed;
            explainer->dropped.count = 0;
            explainer->dropped.used = 0;
            report.key = kv.key;
            if (scan.length == 0) {
                report.verdict = Verdict::Empty;
            } else if (split != LineSplit::Split) {
                report.reason = ReasonOf(split);
            } else if (kv.key == kModelKey) {
                report.keyRow = data::kModelRow;
                const ModelOutcome outcome = ExplainModelValue(kv.value, explainer->model);
                report.verdict = Verdict::Changed;
                switch (outcome) {
                    case ModelOutcome::NotStored:
                        report.verdict = Verdict::NotUsed;
                        report.reason = Reason::ModelTooLong;
                        break;
                    case ModelOutcome::Copied: report.verdict = Verdict::Used; break;
                    case ModelOutcome::Rewritten: report.reason = Reason::ModelRewritten; break;
                    case ModelOutcome::RewrittenAndCut:
                        report.reason = Reason::ModelRewrittenAndCut;
                        break;
                }
                if (outcome != ModelOutcome::NotStored) {
                    report.storedModel = std::string_view(
                        explainer->model,
                        BoundedTextLength(explainer->model, sizeof explainer->model));
                }
            } else {
                ReadOtherLine<true>(kv, channelCount, record, explainer);
            }
            report.dropped =
                std::span<const DroppedPiece>(explainer->dropped.pieces, explainer->dropped.count);
            visit(report, context);
        } else if (split == LineSplit::Split) {
            ReadOtherLine<false>(kv, channelCount, record, nullptr);
        }
        offset = NextLineOffset(offset, scan.length, text.size());
    }
}

// The line number of the line that starts at offset: one more than the
// line ends before it.
std::size_t LineNumberAt(std::string_view text, std::size_t offset) noexcept {
    std::size_t number = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        number += IsLineEnd(text[i]) ? 1 : 0;
    }
    return number;
}

}  // namespace

void ParseSysInfo(const char* text, SysInfoRecord& record) noexcept {
    InitSysInfoRecord(record);
    if (text[0] == '\0') {
        return;
    }
    const std::string_view whole(text);
    const std::int32_t channelCount = ReadModelLines<false>(whole, record, nullptr);
    ReadOtherLines<false>(whole, channelCount, record, nullptr, nullptr, nullptr);
}

TextReport ExplainSysInfo(const char* text, SysInfoRecord& record, LineVisitor visit,
                          void* context) noexcept {
    InitSysInfoRecord(record);
    const std::string_view whole(text);
    Explainer explainer;
    const std::int32_t channelCount = ReadModelLines<true>(whole, record, &explainer);
    const std::size_t modelLine = explainer.lastModelOffset == std::string_view::npos
                                      ? 0
                                      : LineNumberAt(whole, explainer.lastModelOffset);
    explainer.line.channelCount = channelCount;
    explainer.line.modelLine = modelLine;
    ReadOtherLines<true>(whole, channelCount, record, &explainer, visit, context);
    return {whole.size(), channelCount, modelLine};
}

}  // namespace nimbrel::sysinfo
