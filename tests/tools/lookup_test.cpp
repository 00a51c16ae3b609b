// nimbrel lookup: friendly names, families and every field of the
// parameter record, by model string and by friendly name.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/catalogue_tables.hpp"
#include "nimbrel.h"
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

const char* const kPathFields[] = {
    "mediaPath",  "downstreamPath", "upstreamPath", "quadViewPath", "cameraControlPath",
    "recallPath", "presetPath",     "getDIPath",    "setDOPath",    "sendDataPath"};

std::string Text(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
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
    const json expected = {{"model", "QB2169-ABCD"},
                           {"friendlyName", "QB2169-ABCD"},
                           {"family", "QB2169"},
                           {"params",
                            {{"name", "QB2169-ABCD"},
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
        EXPECT_EQ(j.at("model"), c.model);
        EXPECT_EQ(j.at("friendlyName"), c.friendlyName);
        EXPECT_EQ(j.at("family"), c.family);
        EXPECT_EQ(j.at("params").at("name"), c.friendlyName);
        EXPECT_EQ(j.at("params").at("doNumber"), c.doNumber);
        EXPECT_EQ(j.at("params").at("audioCodecMask").at("value"), c.audioCodecMask);
    }
}

// By friendly name there is no model and no derivation: the name is used
// as given, a bare 6-character prefix included, and params.name holds at
// most 39 characters of it.
TEST(ToolLookup, ByFriendlyNameUsesTheNameAsGiven) {
    const json bare = LookupJson({"--by-friendly-name", "QB2169"});
    EXPECT_FALSE(bare.contains("model"));
    EXPECT_EQ(bare.at("friendlyName"), "QB2169");
    EXPECT_EQ(bare.at("family"), "QB2169");
    EXPECT_EQ(bare.at("params").at("name"), "QB2169");

    const std::string longName = "QB2169" + std::string(44, 'n');
    const json cut = LookupJson({"--by-friendly-name", longName});
    EXPECT_EQ(cut.at("friendlyName"), longName);
    EXPECT_EQ(cut.at("params").at("name"), longName.substr(0, 39));
}

// Each catalogue model, looked up by friendly name: the tool prints every
// field of the record the library fills for it, and the family of its row.
TEST(ToolLookup, EveryCatalogueModelShowsTheLibrarysRecord) {
    for (std::size_t row = 0; row < nimbrel::catalogue::kModelFamilyRows; ++row) {
        const char* model = nimbrel::catalogue::ModelFamilyTable[row].model;
        SCOPED_TRACE(std::string("row ") + std::to_string(row) + " " + model);
        ServerParamRecord p;
        std::memset(&p, 0, sizeof p);
        ASSERT_EQ(Nimbrel_GetParamForServerByFriendlyName(model, &p), NIMBREL_OK);

        const json j = LookupJson({"--by-friendly-name", model});
        EXPECT_EQ(j.at("family"), nimbrel::catalogue::ModelFamilyTable[row].family);
        const json& params = j.at("params");
        EXPECT_EQ(params.at("name"), Text(p.name, sizeof p.name));
        EXPECT_EQ(params.at("cameraNumber"), p.cameraNumber);
        EXPECT_EQ(params.at("uartNumber"), p.uartNumber);
        EXPECT_EQ(params.at("diNumber"), p.diNumber);
        EXPECT_EQ(params.at("doNumber"), p.doNumber);
        EXPECT_EQ(params.at("videoCodecMask").at("value"), p.videoCodecMask);
        EXPECT_EQ(params.at("audioCodecMask").at("value"), p.audioCodecMask);
        const char* paths[] = {
            p.mediaPath,  p.downstreamPath, p.upstreamPath, p.quadViewPath, p.cameraControlPath,
            p.recallPath, p.presetPath,     p.getDIPath,    p.setDOPath,    p.sendDataPath};
        for (std::size_t i = 0; i < std::size(kPathFields); ++i) {
            EXPECT_EQ(params.at(kPathFields[i]), Text(paths[i], 40)) << kPathFields[i];
        }
        EXPECT_EQ(params.at("auxValue1"), p.auxValue1);
        EXPECT_EQ(params.at("auxText"), Text(p.auxText, sizeof p.auxText));
        EXPECT_EQ(params.at("auxValue2"), p.auxValue2);
        EXPECT_EQ(params.at("auxValue3"), p.auxValue3);
        EXPECT_EQ(params.at("auxValue4"), p.auxValue4);
        EXPECT_EQ(params.at("auxValue5"), p.auxValue5);
        EXPECT_EQ(params.size(), 23u);
    }
}

}  // namespace
}  // namespace tool_test
