// SPDX-License-Identifier: MIT
// Storing the Model value: special prefixes rewritten to their family
// code, the 40-character limit, zero fill without remnants, and the
// channel count taken from the stored fourth character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sysinfo/support.hpp"
#include "sysinfo/sysinfo_keys.hpp"
#include "sysinfo/sysinfo_lines.hpp"

namespace {

using nimbrel::sysinfo::ExplainModelValue;
using nimbrel::sysinfo::ModelOutcome;
using namespace sysinfo_test;

// StoreModelValue on value as the parser hands it over: a view into the
// text, with no NUL behind it, against an inaccessible page.
std::int32_t StoreModelValue(const std::string& value, SysInfoRecord& record) {
    const GuardedText text(value);
    return nimbrel::sysinfo::StoreModelValue(std::string_view(text.c_str(), value.size()), record);
}

// How a value lands in the field: not at all, copied (byte 40 never
// written), or rewritten from a special prefix (with its terminating NUL,
// which is byte 40 for a result of 40 characters).
enum class Stored { kNo, kCopied, kRewritten };

struct StoreCase {
    const char* name;
    std::string value;
    Stored stored;
    std::string model;   // the stored 40-byte text, before its zero fill
    std::int32_t count;  // channel count returned over a pattern-filled record
};

TEST(StoreModelValue, StoresRewritesAndReturnsTheChannelCount) {
    const std::string d34 = Distinct(34);
    const std::string d40 = Distinct(40);
    const std::vector<StoreCase> cases = {
        {"four channels", "KM5475", Stored::kCopied, "KM5475", 4},
        {"one channel", "QB8169", Stored::kCopied, "QB8169", 1},
        {"fourth character 0", "KM9072", Stored::kCopied, "KM9072", 0},
        {"fourth character 9", "ZX99", Stored::kCopied, "ZX99", 9},
        {"fourth character a", "ZX9a", Stored::kCopied, "ZX9a", 10},
        {"fourth character F", "ZX9F16", Stored::kCopied, "ZX9F16", 15},
        {"fourth character f", "ZX9f16", Stored::kCopied, "ZX9f16", 15},
        {"fourth character G", "ZX9G16", Stored::kCopied, "ZX9G16", 1},
        {"fourth character -", "ZX9-16", Stored::kCopied, "ZX9-16", 1},
        {"three characters: the fourth is the zero fill", "ABC", Stored::kCopied, "ABC", 1},
        {"two characters", "AB", Stored::kCopied, "AB", 1},
        {"empty", "", Stored::kCopied, "", 1},
        {"40 characters, fourth d", d40, Stored::kCopied, d40, 13},
        {"41 characters are not stored", d40 + "x", Stored::kNo, "", 1},
        {"special prefix 0", "KM5075-4G-VS04", Stored::kRewritten, "KM5475-VS04", 4},
        {"special prefix 1", "QB5075-1GWX", Stored::kRewritten, "KM8175WX", 1},
        {"special prefix 2", "QB5075-1HAB", Stored::kRewritten, "KM8178AB", 1},
        {"special prefix alone", "KM5075-4G", Stored::kRewritten, "KM5475", 4},
        {"special prefix, 34 more", "QB5075-1H" + d34, Stored::kRewritten, "KM8178" + d34, 1},
        {"special prefix, 35 more", "QB5075-1H" + d34 + "x", Stored::kRewritten, "KM8178" + d34, 1},
        {"special prefix, 60 more", "KM5075-4G" + Distinct(60, 3), Stored::kRewritten,
         "KM5475" + Distinct(34, 3), 4},
        {"eight characters of a prefix", "KM5075-4", Stored::kCopied, "KM5075-4", 0},
        {"prefix case counts", "qb5075-1gwx", Stored::kCopied, "qb5075-1gwx", 0},
        {"prefix not at the start", "XKM5075-4G", Stored::kCopied, "XKM5075-4G", 5},
        {"no row for QB5075-1I", "QB5075-1I", Stored::kCopied, "QB5075-1I", 0},
        {"rewrite of 40 characters is terminated at byte 40",
         "KM5075-4GABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH", Stored::kRewritten,
         "KM5475ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH", 4},
    };
    for (const StoreCase& c : cases) {
        for (const unsigned char fill : {kPattern, static_cast<unsigned char>(0x5A)}) {
            SCOPED_TRACE(std::string(c.name) + (fill == kPattern ? ", 0xA5" : ", 0x5A"));
            SysInfoRecord record = FilledRecord(fill);
            SysInfoRecord want = record;
            if (c.stored == Stored::kCopied) {
                SetModel(want, c.model);
            } else if (c.stored == Stored::kRewritten) {
                SetRewrittenModel(want, c.model);
            }
            EXPECT_EQ(StoreModelValue(c.value, record), c.count);
            EXPECT_TRUE(SameBytes(record, want));
            // The line report's account of the same value: whether it is
            // stored, copied or rewritten (cut when the rest passes 34),
            // and the model it stores, as the field holds it.
            char model[sizeof(SysInfoRecord::Model)];
            std::memset(model, 0xA5, sizeof model);
            const ModelOutcome outcome = ExplainModelValue(c.value, model);
            EXPECT_EQ(outcome == ModelOutcome::NotStored, c.stored == Stored::kNo);
            EXPECT_EQ(outcome == ModelOutcome::Copied, c.stored == Stored::kCopied);
            EXPECT_EQ(outcome == ModelOutcome::RewrittenAndCut,
                      c.stored == Stored::kRewritten && c.value.size() > 9 + 34);
            EXPECT_EQ(std::string(model, strnlen(model, sizeof model)), c.model);
        }
    }
}

TEST(StoreModelValue, LaterValueLeavesNoRemnantOfALongerOne) {
    struct Sequence {
        const char* name;
        std::vector<std::string> values;
        std::string model;
        std::int32_t count;
        bool nulAt40;  // an earlier rewrite of 40 characters wrote byte 40
    };
    const std::string d40 = Distinct(40);
    const std::vector<Sequence> sequences = {
        {"plain after plain", {d40, "AB"}, "AB", 1, false},
        {"rewrite after plain", {d40, "QB5075-1GWX"}, "KM8175WX", 1, false},
        {"plain after rewrite", {"KM5075-4G" + Distinct(34), "QB8169"}, "QB8169", 1, true},
        {"empty after plain", {d40, ""}, "", 1, false},
        {"too long keeps the earlier value and its count",
         {"KM5475", d40 + "x"},
         "KM5475",
         4,
         false},
        {"too long after a rewrite", {"KM5075-4G", Distinct(41)}, "KM5475", 4, false},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        for (const unsigned char fill : {static_cast<unsigned char>(0), kPattern}) {
            SysInfoRecord record = FilledRecord(fill);
            std::int32_t count = -1;
            for (const std::string& value : s.values) {
                count = StoreModelValue(value, record);
            }
            SysInfoRecord want = FilledRecord(fill);
            SetModel(want, s.model);
            if (s.nulAt40) {
                want.Model[40] = '\0';
            }
            EXPECT_EQ(count, s.count);
            EXPECT_TRUE(SameBytes(record, want));
        }
    }
}

// ---------------------------------------------------------------------------
// Model lines in whole texts.  The channel count shows in which Location
// key is taken: "Location" with one channel, "Location1" with several.

const char kProbes[] = "\nLocation=one\nLocation1=several";

Change ModelAnd(std::string model, int probe, bool rewritten = false) {
    return [model, probe, rewritten](SysInfoRecord& r) {
        if (rewritten) {
            SetRewrittenModel(r, model);
        } else {
            SetModel(r, model);
        }
        if (probe == 1) {
            SetLocation(r, 0, "one");
        } else if (probe > 1) {
            SetLocation(r, 1, "several");
        }
    };
}

struct TextCase {
    const char* name;
    std::string text;
    Change change;
};

TEST(ParseModel, ModelLinesSetTheFieldAndTheChannelCount) {
    const std::string d40 = Distinct(40);
    const std::string d41 = Distinct(41, 5);
    const auto keepsField = [](int probe) {
        return [probe](SysInfoRecord& r) {
            if (probe == 1) {
                SetLocation(r, 0, "one");
            }
        };
    };
    const std::vector<TextCase> cases = {
        {"four channels", "Model=KM5475" + std::string(kProbes), ModelAnd("KM5475", 4)},
        {"one channel", "Model=QB8169" + std::string(kProbes), ModelAnd("QB8169", 1)},
        {"fourth character 0", "Model=KM9072" + std::string(kProbes), ModelAnd("KM9072", 0)},
        {"blanks around key and value", " Model \t= KM5475\t" + std::string(kProbes),
         ModelAnd("KM5475", 4)},
        {"empty value", "Model=" + std::string(kProbes), ModelAnd("", 1)},
        {"two characters", "Model=AB" + std::string(kProbes), ModelAnd("AB", 1)},
        {"40 characters", "Model=" + d40 + kProbes, ModelAnd(d40, 13)},
        {"41 characters first: nothing stored, one channel", "Model=" + d41 + kProbes,
         keepsField(1)},
        {"special prefix", "Model=QB5075-1GWX" + std::string(kProbes), ModelAnd("KM8175WX", 1)},
        {"special prefix with 40 more", "Model=KM5075-4G" + d40 + kProbes,
         ModelAnd("KM5475" + d40.substr(0, 34), 4, true)},
        {"lower-case prefix is no prefix", "Model=qb5075-1gwx" + std::string(kProbes),
         ModelAnd("qb5075-1gwx", 0)},
        {"second line wins", "Model=KM5475\nModel=QB8169" + std::string(kProbes),
         ModelAnd("QB8169", 1)},
        {"second line too long", "Model=KM5475\nModel=" + d41 + kProbes, ModelAnd("KM5475", 4)},
        {"shorter second line leaves no remnant", "Model=" + d40 + "\nModel=AB" + kProbes,
         ModelAnd("AB", 1)},
        {"rewrite leaves no remnant", "Model=" + d40 + "\rModel=QB5075-1GWX" + kProbes,
         ModelAnd("KM8175WX", 1)},
        {"blank value is ignored", "Model=KM5475\nModel=  \t" + std::string(kProbes),
         ModelAnd("KM5475", 4)},
        {"Model after the keys it governs", std::string(kProbes) + "\nModel=KM5475",
         ModelAnd("KM5475", 4)},
        {"last Model line governs every key",
         "Model=QB8169" + std::string(kProbes) + "\nModel=KM5475", ModelAnd("KM5475", 4)},
        {"298-character line: value too long, one channel", "Model=" + Distinct(292) + kProbes,
         keepsField(1)},
        {"299-character line: skipped, no channel", "Model=" + Distinct(293) + kProbes,
         keepsField(0)},
        {"298-character line with a special prefix", "Model=KM5075-4G" + Distinct(283, 2) + kProbes,
         ModelAnd("KM5475" + Distinct(34, 2), 4, true)},
        {"key case counts", "model=KM5475" + std::string(kProbes), keepsField(0)},
        {"key with a suffix", "Model1=KM5475" + std::string(kProbes), keepsField(0)},
        {"key with a prefix", "XModel=KM5475" + std::string(kProbes), keepsField(0)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": \"" + Escaped(c.text.substr(0, 100)) + "\"");
        ExpectParse(c.text, c.change);
    }
}

// The search for Model lines looks at 16 places at a time: a text that
// ends in the first characters of "Model", wherever that end falls in a
// group of 16, holds no Model line, and nothing behind its NUL is read.
TEST(ParseModel, TextEndingInPartOfTheKeyHoldsNoModel) {
    for (const char* tail : {"M", "Mo", "Mod", "Mode", "Model"}) {
        for (std::size_t filler = 0; filler <= 40; ++filler) {
            const std::string text = std::string(filler, '#') + "\n" + tail;
            SCOPED_TRACE("\"" + Escaped(text) + "\"");
            ExpectParse(text, [](SysInfoRecord&) {});
        }
    }
}

}  // namespace
