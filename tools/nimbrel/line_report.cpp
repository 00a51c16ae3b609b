// SPDX-License-Identifier: MIT
#include "line_report.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <map>
#include <memory>

#include "escape.hpp"
#include "nearest_word.hpp"

namespace nimbrel::tool {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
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
// line end.  Fed the library's lines in order, gives the line an editor
// shows each on, or 0 for the empty line inside a CR LF pair, which the
// check leaves out.
class EditorNumbering {
public:
    explicit EditorNumbering(std::string_view text) : text_(text) {}

    std::size_t Next(std::size_t offset, std::size_t length) {
        const bool insideCrLf = length == 0 && offset > 0 && offset < text_.size() &&
                                text_[offset - 1] == '\r' && text_[offset] == '\n';
        const std::size_t number = insideCrLf ? 0 : line_;
        const std::size_t end = offset + length;
        const bool endsInCrOfAPair =
            end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n';
        if (!endsInCrOfAPair) {
            ++line_;
        }
        return number;
    }

private:
    std::string_view text_;
    std::size_t line_ = 1;
};

// The editor's number of the library's line libraryLine (from 1), or 0
// for none: the line ends before its start, a CR LF pair counted once.
std::size_t EditorLineOfLibraryLine(std::string_view text, std::size_t libraryLine) {
    if (libraryLine == 0) {
        return 0;
    }
    std::size_t seen = 1;
    std::size_t editorLine = 1;
    for (std::size_t i = 0; i < text.size() && seen < libraryLine; ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            ++seen;
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                ++editorLine;
            }
        }
    }
    return editorLine;
}

// What the core's visitor hands on, and the first exception the tool's
// visitor threw: it must not leave the core, whose functions throw nothing.
struct VisitContext {
    std::string_view text;
    const std::function<void(const CheckedLine&)>* visit;
    EditorNumbering numbering;
    TextTotals* totals;
    std::size_t libraryModelLine = 0;
    std::size_t editorModelLine = 0;
    bool modelLineKnown = false;
    std::exception_ptr failure;
    CheckDepth depth;
    // For each field a line can store into (but the token sets, whose
    // lines add up), the last line that stored into it; empty in the run
    // that finds them.
    const std::vector<std::size_t>* lastStore = nullptr;
    const SysInfoRecord* record = nullptr;  // as the parser fills it, line by line
    // The nearest key of the unknown keys seen, so that a text that
    // repeats a key pays for the search once; bounded, so that a text of
    // many different keys takes no more memory than a few.
    std::map<std::string, std::optional<std::string>, std::less<>> nearest;
};

constexpr std::size_t kNearestKeysKept = 1024;

std::optional<std::string> CachedNearestKey(VisitContext& context, const std::string& key) {
    if (const auto found = context.nearest.find(key); found != context.nearest.end()) {
        return found->second;
    }
    std::optional<std::string> nearest = NearestKey(key);
    if (context.nearest.size() < kNearestKeysKept) {
        context.nearest.emplace(key, nearest);
    }
    return nearest;
}

// The field a stored line wrote, as an index into the table of last
// stores, or none: a line that stored nothing, or a token set.
std::optional<std::size_t> FieldSlot(const CheckedLine& line) {
    const bool stored = line.verdict == Verdict::Used || line.verdict == Verdict::Changed ||
                        line.verdict == Verdict::UsedInPart;
    if (!stored || !line.keyRow ||
        data::SysInfoKeyTable[*line.keyRow].storeKind == data::StoreTokenSet) {
        return std::nullopt;
    }
    return (*line.keyRow * NIMBREL_CHANNELS + static_cast<std::size_t>(line.channel)) *
               NIMBREL_PRESET_SLOTS +
           static_cast<std::size_t>(line.preset);
}

// The value a line stored, read from the record right after the parser
// stored it (a Model line, stored by the first pass, says it itself).
void NoteStored(CheckedLine& checked, const core::LineReport& line, const SysInfoRecord& record) {
    const bool stored = line.verdict == Verdict::Used || line.verdict == Verdict::Changed ||
                        line.verdict == Verdict::UsedInPart;
    if (!stored || !line.keyRow) {
        return;
    }
    const data::SysInfoKeyRow& row = data::SysInfoKeyTable[*line.keyRow];
    if (row.storeKind == data::StoreModel) {
        checked.storedText = std::string(line.storedModel);
        return;
    }
    const char* field = reinterpret_cast<const char*>(&record) + row.field.offset +
                        static_cast<std::size_t>(line.channel) * row.field.channelStride +
                        static_cast<std::size_t>(line.preset) * row.field.presetStride;
    if (row.storeKind == data::StoreText) {
        const auto length = static_cast<std::size_t>(row.copyLength);
        checked.storedText = std::string(field, BoundedTextLength(field, length));
    } else {
        std::int32_t number = 0;
        std::memcpy(&number, field, sizeof number);
        checked.storedNumber = number;
    }
}

// What the tool adds to the parser's verdict: a stored line whose field a
// later line stored into again, and a per-channel key that names a
// channel the model does not have (stored all the same: the parser does
// not compare the two).
void Refine(CheckedLine& line, const std::vector<std::size_t>* lastStore) {
    if (lastStore != nullptr) {
        if (const auto slot = FieldSlot(line); slot && (*lastStore)[*slot] != line.number) {
            line.verdict = Verdict::Overridden;
            line.reason = Reason::Replaced;
            line.replacedBy = (*lastStore)[*slot];
            return;
        }
    }
    if (line.verdict == Verdict::Used && line.reason == Reason::None && line.keyRow &&
        data::SysInfoKeyTable[*line.keyRow].keyForm != data::KeyExact && line.channelCount >= 2 &&
        line.channel >= line.channelCount) {
        line.reason = Reason::ChannelBeyondCount;
    }
}

void Visit(const core::LineReport& line, void* opaque) {
    auto& context = *static_cast<VisitContext*>(opaque);
    if (context.failure) {
        return;
    }
    try {
        const std::size_t number = context.numbering.Next(line.offset, line.length);
        if (number == 0) {
            return;  // the empty line inside a CR LF pair
        }
        if (!context.modelLineKnown || context.libraryModelLine != line.modelLine) {
            context.libraryModelLine = line.modelLine;
            context.editorModelLine = EditorLineOfLibraryLine(context.text, line.modelLine);
            context.modelLineKnown = true;
        }
        CheckedLine checked{
            number,       line.offset, line.length,       std::string(line.key),   line.keyRow,
            line.verdict, line.reason, line.channelCount, context.editorModelLine, {},
            std::nullopt};
        checked.dropped.assign(line.dropped.begin(), line.dropped.end());
        checked.channel = line.channel;
        checked.preset = line.preset;
        NoteStored(checked, line, *context.record);
        if (context.depth.nearestKeys && checked.reason == Reason::UnknownKey) {
            checked.nearestKey = CachedNearestKey(context, checked.key);
        }
        Refine(checked, context.lastStore);
        ++context.totals->counts[static_cast<int>(checked.verdict)];
        (*context.visit)(checked);
    } catch (...) {
        context.failure = std::current_exception();
    }
}

}  // namespace

TextTotals ForEachCheckedLine(const std::string& text, SysInfoRecord* record,
                              const std::function<void(const CheckedLine&)>& visit,
                              CheckDepth depth) {
    std::unique_ptr<SysInfoRecord> scratch;
    if (record == nullptr) {
        scratch = std::make_unique<SysInfoRecord>();
        std::memset(scratch.get(), 0, sizeof(SysInfoRecord));
        record = scratch.get();
    }
    std::vector<std::size_t> lastStore;
    if (depth.overrides) {
        lastStore.assign(std::size(data::SysInfoKeyTable) * NIMBREL_CHANNELS * NIMBREL_PRESET_SLOTS,
                         0);
        const std::function<void(const CheckedLine&)> remember = [&](const CheckedLine& line) {
            if (const auto slot = FieldSlot(line)) {
                lastStore[*slot] = line.number;
            }
        };
        TextTotals ignored;
        VisitContext first{text,     &remember, EditorNumbering(text),
                           &ignored, 0,         0,
                           false,    nullptr,   kCountOnly,
                           nullptr,  record,    {}};
        static_cast<void>(core::ExplainSysInfo(text.c_str(), record, Visit, &first));
        if (first.failure) {
            std::rethrow_exception(first.failure);
        }
        // The report below parses the text again into the same record,
        // from its defaults: the record ends as one parse leaves it.
    }
    TextTotals totals;
    VisitContext context{text,
                         &visit,
                         EditorNumbering(text),
                         &totals,
                         0,
                         0,
                         false,
                         nullptr,
                         depth,
                         depth.overrides ? &lastStore : nullptr,
                         record,
                         {}};
    const core::TextReport report = core::ExplainSysInfo(text.c_str(), record, Visit, &context);
    if (context.failure) {
        std::rethrow_exception(context.failure);
    }
    totals.textLength = report.textLength;
    totals.channelCount = report.channelCount;
    totals.modelLine = EditorLineOfLibraryLine(text, report.modelLine);
    return totals;
}

CheckedText CheckLines(const std::string& text, SysInfoRecord* record) {
    CheckedText checked;
    const TextTotals totals = ForEachCheckedLine(
        text, record, [&](const CheckedLine& line) { checked.lines.push_back(line); });
    static_cast<TextTotals&>(checked) = totals;
    return checked;
}

LineSummary SummarizeLines(const TextTotals& totals) {
    LineSummary summary;
    summary.anyLineUsed = totals.Count(Verdict::Used) + totals.Count(Verdict::UsedInPart) > 0;
    summary.anyModelLine = totals.modelLine != 0;
    return summary;
}

LineSummary SummarizeText(const std::string& text) {
    return SummarizeLines(ForEachCheckedLine(
        text, nullptr, [](const CheckedLine&) {}, kCountOnly));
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
