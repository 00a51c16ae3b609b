// SPDX-License-Identifier: MIT
// nimbrel lookup: friendly names, families and every field of the
// parameter record, by model string and by friendly name.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/nimbrel_core.hpp"
#include "nimbrel.h"
#include "record_fields.hpp"
#include "tool_runner.hpp"

namespace tool_test {
namespace {

using json = nlohmann::ordered_json;  // keeps the order the tool wrote

json LookupJson(const std::vector<std::string>& args) {
    std::vector<std::string> full{"lookup", "--json"};
    full.insert(full.end(), args.begin(), args.end());
    const ToolRun run = RunTool(full);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);
}

json Mask(int value, std::vector<std::string> tokens) {
    return json{{"value", value}, {"tokens", tokens}, {"otherBits", 0}};
}

struct TextCase {
    std::vector<std::string> args;
    const char* expectedFile;
};

// The readable form, byte for byte: the demo's model and a bare friendly
// name that only the friendly-name lookup accepts.
TEST(ToolLookup, TextFormMatchesExpectedFiles) {
    const TextCase cases[] = {
        {{"lookup", "KM5475-VS04"}, "lookup-KM5475-VS04.txt"},
        {{"lookup", "--by-friendly-name", "QB2169"}, "lookup-friendly-QB2169.txt"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.expectedFile);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, ReadFile(ExpectedPath(c.expectedFile)));
    }
}

// Every key and value of one lookup, against the family's published row.
TEST(ToolLookup, JsonFormHoldsEveryField) {
    const json j = LookupJson({"QB2169-ABCD"});
    const json expected = {{"Model", "QB2169-ABCD"},
                           {"family",
                            {{"FriendlyName", "QB2169-ABCD"},
                             {"familyCode", "QB2169"},
                             {"name", "QB2169-ABCD"},
                             {"cameraNumber", 1},
                             {"uartNumber", 0},
                             {"diNumber", 0},
                             {"doNumber", 0},
                             {"videoCodecMask", Mask(4, {"MP4V"})},
                             {"audioCodecMask", Mask(3072, {"AAC4", "GAMR"})},
                             {"mediaPath", "/live.sdp"},
                             {"downstreamPath", ""},
                             {"upstreamPath", ""},
                             {"quadViewPath", ""},
                             {"cameraControlPath", ""},
                             {"recallPath", ""},
                             {"presetPath", ""},
                             {"getDIPath", ""},
                             {"setDOPath", ""},
                             {"sendDataPath", ""},
                             {"auxValue1", 3},
                             {"auxText", "0"},
                             {"auxValue2", 0},
                             {"auxValue3", 1},
                             {"auxValue4", 3},
                             {"auxValue5", 0}}}};
    // Equal keys in equal order: the record's field order.
    EXPECT_EQ(j, expected);
}

struct FamilyCase {
    const char* model;
    const char* friendlyName;
    const char* family;
    int doNumber;
    int audioCodecMask;
};

// The model string goes through its friendly name to the first catalogue
// row the name begins with; the tool shows each step.
TEST(ToolLookup, ModelResolvesThroughFriendlyNameToFamily) {
    const FamilyCase cases[] = {
        {"KM5075-4G-ABCD", "KM5475-ABCD", "KM5475", 2, 0},  // special prefix
        {"QB5075-1H-NWPA", "KM8178-NWPA", "KM817X", 1, 768},
        {"KM8178-ABCD", "KM8178-ABCD", "KM8178", 1, 256},
        {"QB8169-DKRE-01", "QB8169-DKRE", "QB8159", 2, 256},  // the longer prefix wins
        {"QB2072-ABCD", "QB2072-ABCD", "QB21x6", 1, 2048},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.model);
        const json j = LookupJson({c.model});
        EXPECT_EQ(j.at("Model"), c.model);
        const json& family = j.at("family");
        EXPECT_EQ(family.at("FriendlyName"), c.friendlyName);
        EXPECT_EQ(family.at("familyCode"), c.family);
        EXPECT_EQ(family.at("name"), c.friendlyName);
        EXPECT_EQ(family.at("doNumber"), c.doNumber);
        EXPECT_EQ(family.at("audioCodecMask").at("value"), c.audioCodecMask);
    }
}

// By friendly name there is no model and no derivation: the name is used
// as given, a bare 6-character prefix included, and name holds at most 39
// characters of it.
TEST(ToolLookup, ByFriendlyNameUsesTheNameAsGiven) {
    const json bare = LookupJson({"--by-friendly-name", "QB2169"});
    EXPECT_TRUE(bare.at("Model").is_null());
    EXPECT_EQ(bare.at("family").at("FriendlyName"), "QB2169");
    EXPECT_EQ(bare.at("family").at("familyCode"), "QB2169");
    EXPECT_EQ(bare.at("family").at("name"), "QB2169");

    const std::string longName = "QB2169" + std::string(44, 'n');
    const json cut = LookupJson({"--by-friendly-name", longName});
    EXPECT_EQ(cut.at("family").at("FriendlyName"), longName);
    EXPECT_EQ(cut.at("family").at("name"), longName.substr(0, 39));
}

// Each catalogue model, looked up by friendly name: the tool prints every
// field of the record the library fills for it, in the field list's order,
// and the family of its row.
TEST(ToolLookup, EveryCatalogueModelShowsTheLibrarysRecord) {
    std::vector<std::string> keys{"FriendlyName", "familyCode"};
    for (const nimbrel::tool::ServerParamField& field : nimbrel::tool::ServerParamFields()) {
        keys.emplace_back(field.name);
    }
    for (std::size_t row = 0; row < nimbrel::data::kModelFamilyRows; ++row) {
        const std::string model(nimbrel::data::ModelFamilyTable[row].model);
        SCOPED_TRACE(std::string("row ") + std::to_string(row) + " " + model);
        ServerParamRecord p;
        std::memset(&p, 0, sizeof p);
        ASSERT_EQ(Nimbrel_GetParamForServerByFriendlyName(model.c_str(), &p), NIMBREL_OK);

        const json family = LookupJson({"--by-friendly-name", model}).at("family");
        std::vector<std::string> got;
        for (const auto& item : family.items()) {
            got.push_back(item.key());
        }
        EXPECT_EQ(got, keys);
        EXPECT_EQ(family.at("familyCode"),
                  std::string(nimbrel::data::ModelFamilyTable[row].family));
        for (const nimbrel::tool::ServerParamField& field : nimbrel::tool::ServerParamFields()) {
            const json& value = family.at(std::string(field.name));
            switch (field.kind) {
                case nimbrel::tool::FieldKind::kText:
                    EXPECT_EQ(value, std::string(field.text(p))) << field.name;
                    break;
                case nimbrel::tool::FieldKind::kTokenSet:
                    EXPECT_EQ(value.at("value"), field.integer(p)) << field.name;
                    break;
                default: EXPECT_EQ(value, field.integer(p)) << field.name;
            }
        }
    }
}

}  // namespace
}  // namespace tool_test
