// SPDX-License-Identifier: MIT
// Every row of the model table leads to its family's parameters, through a
// device model string and through a friendly name; so do the three special
// prefixes.  Each record is compared whole with the baseline's image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/expected_catalogue.hpp"
#include "catalogue/record_checks.hpp"

namespace nimbrel::test {
namespace {

// Row 45 repeats row 41; every string built from it reaches row 41 first.
constexpr int kRepeatedRow = 45;
constexpr int kRepeatedRowOriginal = 41;

std::vector<ExpectedModelRow> ReachableRows() {
    std::vector<ExpectedModelRow> rows;
    for (const ExpectedModelRow& row : kExpectedModels) {
        if (row.row != kRepeatedRow) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::string RowName(const ::testing::TestParamInfo<ExpectedModelRow>& info) {
    std::string name = "Row" + std::to_string(info.param.row) + "_" + info.param.model;
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

class ModelRowReach : public ::testing::TestWithParam<ExpectedModelRow> {};

TEST_P(ModelRowReach, ModelStringsReachTheFamily) {
    const ExpectedModelRow& row = GetParam();
    const std::string model = row.model;
    // A 6-character code becomes an 11-character model; an 11-character
    // row is a model of its own.
    const std::string eleven = model.size() == 6 ? model + "-ABCD" : model;
    ASSERT_EQ(eleven.size(), 11U);

    EXPECT_TRUE(FillsFamily(Lookup::kByModel, eleven, row.family, eleven));
    EXPECT_TRUE(FillsFamily(Lookup::kByModel, eleven + "-01", row.family, eleven));
    EXPECT_TRUE(FillsFamily(Lookup::kByModel, eleven + "-0123456789", row.family, eleven));

    char name[NIMBREL_FRIENDLY_NAME_SIZE + 4];
    std::memset(name, kPattern, sizeof name);
    ASSERT_EQ(Nimbrel_GetMappingFriendlyName((eleven + "-01").c_str(), name), NIMBREL_OK);
    EXPECT_STREQ(name, eleven.c_str());
}

TEST_P(ModelRowReach, FriendlyNamesReachTheFamily) {
    const ExpectedModelRow& row = GetParam();
    const std::string model = row.model;
    const std::string eleven = model.size() == 6 ? model + "-ABCD" : model;

    EXPECT_TRUE(FillsFamily(Lookup::kByFriendlyName, model, row.family, model));
    EXPECT_TRUE(FillsFamily(Lookup::kByFriendlyName, eleven, row.family, eleven));
    EXPECT_TRUE(
        FillsFamily(Lookup::kByFriendlyName, eleven + " rev 2", row.family, eleven + " rev 2"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ModelRowReach, ::testing::ValuesIn(ReachableRows()), RowName);

// The repeated row shows only in the supported-model list: the library
// lists its model twice, at both rows, and a lookup of it reaches the
// family of the row it repeats.
TEST(RepeatedModelRow, IsListedTwiceAndReachesTheFamilyOfTheRowItRepeats) {
    const ExpectedModelRow& repeated = kExpectedModels[kRepeatedRow];
    const ExpectedModelRow& original = kExpectedModels[kRepeatedRowOriginal];
    char** list = nullptr;
    std::int32_t count = 0;
    ASSERT_EQ(Nimbrel_EnumerateSupportingMode(&list, &count), NIMBREL_OK);
    ASSERT_GT(count, kRepeatedRow);
    EXPECT_STREQ(list[kRepeatedRow], repeated.model);
    EXPECT_STREQ(list[kRepeatedRowOriginal], repeated.model);
    int listed = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        listed += std::strcmp(list[i], repeated.model) == 0 ? 1 : 0;
    }
    EXPECT_EQ(listed, 2);
    Nimbrel_FreeFriendlyNameList(&list);

    const std::string eleven = std::string(repeated.model) + "-ABCD";
    EXPECT_TRUE(FillsFamily(Lookup::kByModel, eleven, original.family, eleven));
    EXPECT_TRUE(
        FillsFamily(Lookup::kByFriendlyName, repeated.model, original.family, repeated.model));
}

struct SpecialCase {
    const char* model;
    const char* family;
    const char* name;
};

// A model with a special prefix is named after the prefix's family code and
// reaches that family; the friendly name reaches it again by itself.
TEST(SpecialPrefixReach, EachPrefixReachesItsFamily) {
    const SpecialCase cases[] = {
        {"KM5075-4G-ABCD", "KM5475", "KM5475-ABCD"},
        {"KM5075-4G-ABCD-EF", "KM5475", "KM5475-ABCD"},
        {"QB5075-1G-ABCD", "KM8175", "KM8175-ABCD"},
        {"QB5075-1G-ABCDE", "KM8175", "KM8175-ABCD"},
        {"QB5075-1H-ABCD", "KM8178", "KM8178-ABCD"},
        {"QB5075-1H-NWPA", "KM817X", "KM8178-NWPA"},
        {"QB5075-1H-NWPA-2", "KM817X", "KM8178-NWPA"},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_TRUE(FillsFamily(Lookup::kByModel, c.model, c.family, c.name));
        EXPECT_TRUE(FillsFamily(Lookup::kByFriendlyName, c.name, c.family, c.name));
        // The rewrite belongs to the friendly-name derivation only.
        EXPECT_TRUE(FindsNothing(Lookup::kByFriendlyName, c.model));
    }
    // Too short for the rewrite, and no model row begins like it.
    EXPECT_TRUE(FindsNothing(Lookup::kByModel, "KM5075-4G-ABC"));
    EXPECT_TRUE(FindsNothing(Lookup::kByModel, "QB5075-1H-NWP"));
}

}  // namespace
}  // namespace nimbrel::test
