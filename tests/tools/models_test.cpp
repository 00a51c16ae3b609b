// SPDX-License-Identifier: MIT
// nimbrel models and nimbrel version.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/nimbrel_core.hpp"
#include "nimbrel.h"
#include "tool_runner.hpp"

namespace tool_test {
namespace {

using json = nlohmann::ordered_json;  // keeps the order the tool wrote

// The whole output is compared as one string, so a change in spacing, row order or the final
// newline fails as well as a wrong name.
TEST(ToolModels, TextFormMatchesExpectedFile) {
    const ToolRun run = RunTool({"models"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadFile(ExpectedPath("models.txt")));
}

// All entries of the library's list, in its order, the repeated model
// twice, each with the family of its catalogue row.
TEST(ToolModels, JsonListsTheLibrarysModelsWithTheirFamilies) {
    const ToolRun run = RunTool({"models", "--json"});
    // Stops here on a failed run, since json::parse throws on output that is not JSON.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json j = json::parse(run.out).at("modelPrefixes");

    char** list = nullptr;
    std::int32_t count = 0;
    ASSERT_EQ(Nimbrel_EnumerateSupportingMode(&list, &count), NIMBREL_OK);
    // Both sizes are asserted before the loop, because neither list[i] nor j[i] on a const json
    // checks its index.
    ASSERT_EQ(static_cast<std::size_t>(count), nimbrel::data::kModelFamilyRows);
    ASSERT_EQ(j.size(), nimbrel::data::kModelFamilyRows);
    for (std::size_t i = 0; i < nimbrel::data::kModelFamilyRows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(j[i],
                  (json{{"modelPrefix", list[i]},
                        {"familyCode", std::string(nimbrel::data::ModelFamilyTable[i].family)}}));
    }
    // Comes after the last use of list[i]; j was parsed from the tool's output and stays valid for
    // the checks below.
    Nimbrel_FreeFriendlyNameList(&list);

    // The loop takes its expected families from the library's own table, so a wrong table entry
    // would pass there; these literal rows pin some of them, including prefixes whose family
    // differs, such as QB2072 in QB21x6.
    EXPECT_EQ(j[0], (json{{"modelPrefix", "KM5475"}, {"familyCode", "KM5475"}}));
    EXPECT_EQ(j[7], (json{{"modelPrefix", "KM8178-NWPA"}, {"familyCode", "KM817X"}}));
    EXPECT_EQ(j[41], (json{{"modelPrefix", "QB41x6"}, {"familyCode", "QB41x6"}}));
    // The repeated model: QB41x6 stands at rows 41 and 45.
    EXPECT_EQ(j[45], j[41]);
    EXPECT_EQ(j[74], (json{{"modelPrefix", "QB2072"}, {"familyCode", "QB21x6"}}));
    EXPECT_EQ(j[90], (json{{"modelPrefix", "QB2168"}, {"familyCode", "QB2160"}}));
}

TEST(ToolVersion, ShowsToolAndLibraryVersions) {
    const ToolRun text = RunTool({"version"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    const std::string version = NIMBREL_VERSION_STRING;
    EXPECT_EQ(text.out, "nimbrel " + version + "\nlibrary " + version + "\n");

    const ToolRun asJson = RunTool({"version", "--json"});
    EXPECT_EQ(asJson.status, 0);
    // Compared as raw text, not parsed, which also pins the key order, the two-space indent and
    // the final newline.
    EXPECT_EQ(asJson.out,
              "{\n  \"tool\": \"" + version + "\",\n  \"library\": \"" + version + "\"\n}\n");

    // --version at the top is the same as the command.
    const ToolRun option = RunTool({"--version"});
    EXPECT_EQ(option.status, 0);
    EXPECT_EQ(option.err, "");
    EXPECT_EQ(option.out, text.out);
}

}  // namespace
}  // namespace tool_test
