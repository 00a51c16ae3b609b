// SPDX-License-Identifier: MIT
// The baselines do the work they stand for: the inih-based parser leaves
// the very record the library leaves for the typical texts, byte for
// byte, and the floor writes exactly the defaults a parse writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "baselines.hpp"
#include "bench_texts.hpp"
#include "catalogue/model_index.hpp"
#include "data/catalogue_tables.hpp"
#include "nimbrel.h"
#include "support/pattern_buffers.hpp"

namespace {

using nimbrel::test::kPattern;

std::unique_ptr<SysInfoRecord> PatternRecord() {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), kPattern, sizeof *record);
    return record;
}

void ExpectSameBytes(const SysInfoRecord& library, const SysInfoRecord& baseline) {
    const auto* a = reinterpret_cast<const unsigned char*>(&library);
    const auto* b = reinterpret_cast<const unsigned char*>(&baseline);
    const auto [at, unused] = std::mismatch(a, a + sizeof library, b);
    EXPECT_EQ(at, a + sizeof library) << "first differing byte at offset " << (at - a);
}

// The model row a lookup of model resolves through, or kNoModelRow.
std::size_t RowOfModel(const char* model) {
    char name[NIMBREL_FRIENDLY_NAME_SIZE] = {};
    if (Nimbrel_GetMappingFriendlyName(model, name) != NIMBREL_OK) {
        return nimbrel::catalogue::kNoModelRow;
    }
    return nimbrel::catalogue::FindModelRowByPrefix(name);
}

// Each lookup benchmark measures the case its name says: the first and the
// last model row, a special prefix, a miss.
TEST(LookupBenchmarks, EachModelIsTheCaseItsGroupNames) {
    EXPECT_EQ(RowOfModel(nimbrel::bench::kEarlyRowModel), 0U);
    EXPECT_EQ(RowOfModel(nimbrel::bench::kLateRowModel), nimbrel::data::kModelFamilyRows - 1);
    EXPECT_EQ(RowOfModel(nimbrel::bench::kUnknownModel), nimbrel::catalogue::kNoModelRow);
    bool special = false;
    for (const nimbrel::data::SpecialPrefixRow& row : nimbrel::data::SpecialPrefixTable) {
        special =
            special || std::string_view(nimbrel::bench::kSpecialModel).starts_with(row.prefix);
    }
    EXPECT_TRUE(special);
    EXPECT_NE(RowOfModel(nimbrel::bench::kSpecialModel), nimbrel::catalogue::kNoModelRow);
}

TEST(InihBaseline, FillsTheRecordTheLibraryFills) {
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"camera", nimbrel::bench::CameraText()},
        {"server16", nimbrel::bench::SixteenChannelServerText()},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        const auto library = PatternRecord();
        const auto baseline = PatternRecord();
        ASSERT_EQ(Nimbrel_ParseSysInfo(t.text.c_str(), library.get()), NIMBREL_OK);
        nimbrel::bench::IniParse(t.text.c_str(), *baseline);
        ExpectSameBytes(*library, *baseline);
    }
}

TEST(FloorBaseline, WritesTheDefaultsAParseWrites) {
    const auto library = PatternRecord();
    const auto floor = PatternRecord();
    ASSERT_EQ(Nimbrel_ParseSysInfo("", library.get()), NIMBREL_OK);
    const std::string text = "a=1\nb=2\nc=3";
    EXPECT_EQ(nimbrel::bench::FloorParse(text.c_str(), text.size(), *floor), 4U);  // 2 a pass
    ExpectSameBytes(*library, *floor);
}

}  // namespace
