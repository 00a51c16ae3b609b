// SPDX-License-Identifier: MIT
// The model index against the scan it stands in for: for every model row,
// and for names that differ from it in each place by every byte, in length
// or in what follows, FindModelRowByPrefix gives the first row a scan from row 0
// finds, and each row's parameters are those of its family's first row.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "catalogue/model_index.hpp"
#include "data/catalogue_tables.hpp"

namespace {

using nimbrel::BeginsWith;
using nimbrel::TextEquals;
using namespace nimbrel::catalogue;
using namespace nimbrel::data;

// The scan the index replaces: the first row whose model begins name.
std::size_t ScanForModelRow(const char* name) {
    for (std::size_t row = 0; row < kModelFamilyRows; ++row) {
        if (BeginsWith(name, ModelFamilyTable[row].model)) {
            return row;
        }
    }
    return kNoModelRow;
}

void ExpectSameRow(const std::string& name) {
    ASSERT_EQ(FindModelRowByPrefix(name.c_str()), ScanForModelRow(name.c_str()))
        << "name \"" << name << "\"";
}

TEST(ModelIndex, EveryRowsModelFindsWhatTheScanFinds) {
    for (const auto& row : ModelFamilyTable) {
        const std::string model = row.model;
        ExpectSameRow(model);
        // Every shorter prefix, and the model with more behind it.
        for (std::size_t length = 0; length < model.size(); ++length) {
            ExpectSameRow(model.substr(0, length));
        }
        for (const char* tail : {"0", "-", "-NWPA", "-DKRE-X", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}) {
            ExpectSameRow(model + tail);
        }
    }
}

TEST(ModelIndex, EveryByteInEveryPlaceOfEveryModel) {
    for (const auto& row : ModelFamilyTable) {
        const std::string model = std::string(row.model) + "-ABCD";
        for (std::size_t place = 0; place < model.size(); ++place) {
            for (int byte = 1; byte < 256; ++byte) {
                std::string name = model;
                name[place] = static_cast<char>(byte);
                ExpectSameRow(name);
            }
        }
    }
}

TEST(ModelIndex, ShortAndEmptyNamesFindNoRow) {
    for (const char* name : {"", "K", "KM", "KM547", "QB21", "x", "xxxxx"}) {
        EXPECT_EQ(FindModelRowByPrefix(name), kNoModelRow) << name;
    }
}

TEST(ModelIndex, EachRowHasTheFirstParamRowOfItsFamily) {
    for (std::size_t model = 0; model < kModelFamilyRows; ++model) {
        const ServerParamRecord* first = nullptr;
        for (const auto& params : FamilyParamTable) {
            if (TextEquals(params.name, ModelFamilyTable[model].family)) {
                first = &params;
                break;
            }
        }
        ASSERT_NE(first, nullptr) << ModelFamilyTable[model].model;
        EXPECT_EQ(&FamilyParamsOfModelRow(model), first) << ModelFamilyTable[model].model;
    }
}

}  // namespace
