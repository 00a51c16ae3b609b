// SPDX-License-Identifier: MIT
// The core's answers against the exported functions: the channel count the
// parser works with, and the model row a lookup by friendly name takes,
// for every generated name.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/nimbrel_core.hpp"
#include "differential/generators.hpp"
#include "nimbrel.h"

namespace {

namespace core = nimbrel::core;
namespace data = nimbrel::data;

constexpr unsigned kSeed = 20261230;
constexpr int kNames = 20000;

TEST(CoreChannelCount, IsTheParsersRule) {
    struct Case {
        const char* model;
        std::int32_t count;
    };
    const Case cases[] = {
        {"", 0},        {"AB", 1},      {"KM5475", 4}, {"QB8169", 1},   {"KM9072", 0},
        {"KMxF75", 15}, {"KMxf75", 15}, {"KMxG75", 1}, {"KM8175WX", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::ChannelCountOfModel(c.model), c.count) << c.model;
    }
    // Every model the parser stores gives the count it parses with: a
    // Location line is taken bare exactly when the count is 1.
    for (const data::ModelFamilyRow& row : data::ModelFamilyTable) {
        const std::string text = "Model=" + std::string(row.model) + "\nLocation=Hall\n";
        SysInfoRecord record{};
        ASSERT_EQ(Nimbrel_ParseSysInfo(text.c_str(), &record), NIMBREL_OK);
        const bool bare = std::strcmp(record.Location[0], "Hall") == 0;
        EXPECT_EQ(bare, core::ChannelCountOfModel(record.Model) == 1) << row.model;
    }
}

// The parameter row of the family a model row names.
const ServerParamRecord& FamilyRowOf(std::size_t modelRow) {
    for (const ServerParamRecord& params : data::FamilyParamTable) {
        if (std::strcmp(params.name, data::ModelFamilyTable[modelRow].family) == 0) {
            return params;
        }
    }
    ADD_FAILURE() << "no parameter row for model row " << modelRow;
    return data::FamilyParamTable[0];
}

// The row the core names must be the one whose family a lookup copies.
void ExpectFamilyFilled(std::size_t modelRow, const ServerParamRecord& filled,
                        const std::string& input) {
    const ServerParamRecord& row = FamilyRowOf(modelRow);
    EXPECT_EQ(filled.cameraNumber, row.cameraNumber) << input;
    EXPECT_EQ(filled.audioCodecMask, row.audioCodecMask) << input;
    EXPECT_EQ(filled.videoCodecMask, row.videoCodecMask) << input;
    EXPECT_EQ(filled.doNumber, row.doNumber) << input;
    EXPECT_EQ(filled.auxValue1, row.auxValue1) << input;
    for (const data::PathField& path : data::kPathFields) {
        EXPECT_STREQ(filled.*path.field, row.*path.field) << input << " " << path.name;
    }
}

TEST(CoreModelRowByPrefix, IsTheRowTheLookupByFriendlyNameTakes) {
    std::mt19937 random(kSeed);
    for (int i = 0; i < kNames; ++i) {
        const std::string name = differential::FriendlyNameString(random);
        ServerParamRecord byName{};
        const bool named =
            Nimbrel_GetParamForServerByFriendlyName(name.c_str(), &byName) == NIMBREL_OK;
        const auto row = core::FindModelRowByPrefix(name.c_str());
        ASSERT_EQ(row.has_value(), named) << name;
        if (named) {
            EXPECT_TRUE(name.starts_with(data::ModelFamilyTable[*row].model)) << name;
            ExpectFamilyFilled(*row, byName, name);
        }
    }
}

// The name is taken as it is: a model string too short for a friendly name,
// or with a special prefix, is not derived first.
TEST(CoreModelRowByPrefix, DerivesNoFriendlyName) {
    const auto shortName = core::FindModelRowByPrefix("KM8171");
    ASSERT_TRUE(shortName.has_value());
    EXPECT_EQ(*shortName, 10U);
    EXPECT_FALSE(core::FindModelRowByPrefix("KM5075-4G-ABCD").has_value());
    EXPECT_FALSE(core::FindModelRowByPrefix("qb2169-nv01").has_value());
    const auto dkre = core::FindModelRowByPrefix("QB8169-DKRE-01");
    ASSERT_TRUE(dkre.has_value());
    EXPECT_EQ(*dkre, 11U);
}

// The model list a host gets is the model column in row order.
TEST(CoreTables, TheModelListIsTheModelColumn) {
    char** list = nullptr;
    std::int32_t count = 0;
    ASSERT_EQ(Nimbrel_EnumerateSupportingMode(&list, &count), NIMBREL_OK);
    ASSERT_EQ(static_cast<std::size_t>(count), data::kModelFamilyRows);
    for (std::size_t i = 0; i < data::kModelFamilyRows; ++i) {
        EXPECT_STREQ(data::ModelFamilyTable[i].model, list[i]) << i;
    }
    Nimbrel_FreeFriendlyNameList(&list);
}

TEST(CoreTables, PathFieldsAreTheRecordsTenPathsInOrder) {
    ServerParamRecord record{};
    const auto* base = reinterpret_cast<const char*>(&record);
    std::size_t expected = offsetof(ServerParamRecord, mediaPath);
    for (const data::PathField& path : data::kPathFields) {
        EXPECT_EQ(static_cast<std::size_t>(&(record.*path.field)[0] - base), expected) << path.name;
        expected += sizeof record.mediaPath;
    }
    EXPECT_EQ(expected, offsetof(ServerParamRecord, auxValue1));
}

}  // namespace
