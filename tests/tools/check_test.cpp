// SPDX-License-Identifier: MIT
// nimbrel check: each way a text's line goes unused, with the parser's own
// verdict; the findings about a whole text; the warnings parse and inspect
// print for them; and check agreeing with the parser on generated texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "differential/generators.hpp"
#include "line_report.hpp"
#include "nimbrel.h"
#include "tool_runner.hpp"

namespace tool_test {
namespace {

using json = nlohmann::ordered_json;

struct LineCase {
    const char* name;
    std::string text;  // the line under test is the last one
    const char* verdict;
    const char* reason;   // null for none
    const char* message;  // a part of the message
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolCheckLine : public ::testing::TestWithParam<LineCase> {};

// The last line's verdict, reason and explanation, in JSON and in text;
// status 1, since the line is not used whole.
TEST_P(ToolCheckLine, ExplainsTheLastLine) {
    const LineCase& c = GetParam();
    ScratchFile file(c.text);
    const ToolRun run = RunTool({"check", "--json", file.path()});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.err, "");
    const json j = json::parse(run.out);
    const json& line = j.at("lines").back();
    EXPECT_EQ(line.at("verdict"), c.verdict);
    if (c.reason != nullptr) {
        EXPECT_EQ(line.at("reason"), c.reason);
    } else {
        EXPECT_TRUE(line.at("reason").is_null());
    }
    EXPECT_NE(line.at("message").get<std::string>().find(c.message), std::string::npos)
        << line.at("message");
    EXPECT_FALSE(j.at("usedWhole").get<bool>());

    const ToolRun text = RunTool({"check", file.path()});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find(c.message), std::string::npos) << text.out;
}

const std::string kModel = "Model=QB2169-NV01\n";

const LineCase kLineCases[] = {
    {"UnknownToken", kModel + "VideoCodec=JPEG,XYZ", "usedInPart", nullptr,
     "dropped \"XYZ\" (no such token)"},
    {"OverLongToken", kModel + "VideoCodec=JPEG," + std::string(25, 'T'), "usedInPart", nullptr,
     "(longer than any token)"},
    {"NoEquals", kModel + "HostName cam", "notUsed", "noEquals", "no \"=\""},
    {"LineTooLong", kModel + "HostName=" + std::string(290, 'h'), "notUsed", "lineTooLong",
     "299 characters"},
    {"EmptyKey", kModel + "  =x", "notUsed", "keyUnusable", "the key is empty"},
    {"KeyTooLong", kModel + std::string(25, 'K') + "=x", "notUsed", "keyUnusable",
     "the key has 25 characters, more than the 24 a key may have"},
    {"LowerCaseKey", "model=QB2169-NV01\nHostName=a\nmodel=b", "notUsed", "unknownKey",
     "did you mean \"Model\"?"},
    {"MisspeltKey", kModel + "HostNmae=a", "notUsed", "unknownKey", "did you mean \"HostName\"?"},
    {"ChannelDigitOnOneChannel", kModel + "Location0=Hall", "notUsed", "formNotAllowed",
     "the channel count is 1 (the Model on line 1), which takes Location without a channel digit"},
    {"BareKeyOnFourChannels", "Model=KM5475-X\nLocation=Hall", "notUsed", "formNotAllowed",
     "the channel count is 4 (the Model on line 1), which takes Location0 to LocationF"},
    {"PresetOnNoModel", "HostName=a\nPreset0=Home", "notUsed", "formNotAllowed",
     "the channel count is 0 (no usable Model line)"},
    {"ExactKeyWithTail", kModel + "HostNameX=a", "notUsed", "formNotAllowed",
     "is not the key \"HostName\""},
    {"BlankValue", kModel + "HostName= \t ", "notUsed", "blankValue", "blanks only"},
    {"IntegerWithJunk", kModel + "RTSPPort=554x", "notUsed", "valueNotConverted",
     "the value \"554x\" is not a whole number, so RTSPPort keeps the value it had"},
    {"ModelTooLong", kModel + "Model=QB2169-" + std::string(40, 'x'), "notUsed", "modelTooLong",
     "the model is longer than the 40 characters the record stores"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ToolCheckLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    std::string text;
    std::vector<std::string> findings;
    // The one-line warning of parse, or "" for none.
    const char* warning;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolCheckText : public ::testing::TestWithParam<TextCase> {};

// The findings about a whole text; parse and inspect print the same one
// as a warning, with standard output and status as without it.
TEST_P(ToolCheckText, FindingsAndWarnings) {
    const TextCase& c = GetParam();
    ScratchFile file(c.text);
    const ToolRun run = RunTool({"check", "--json", file.path()});
    EXPECT_EQ(run.status, c.findings.empty() ? 0 : 1) << run.out;
    std::vector<std::string> codes;
    const json document = json::parse(run.out);
    for (const json& finding : document.at("findings")) {
        codes.push_back(finding.at("finding"));
    }
    EXPECT_EQ(codes, c.findings);

    const ToolRun parse = RunTool({"parse", file.path()});
    EXPECT_EQ(parse.status, 0);
    if (*c.warning == '\0') {
        EXPECT_EQ(parse.err, "");
    } else {
        EXPECT_EQ(parse.err.rfind(std::string("nimbrel: warning: ") + c.warning, 0), 0u)
            << parse.err;
        EXPECT_NE(parse.err.find("(see: nimbrel check " + file.path() + ")\n"), std::string::npos);
        EXPECT_EQ(parse.err.find('\n'), parse.err.size() - 1);  // one line
    }
    const ToolRun inspect = RunTool({"inspect", file.path()});
    EXPECT_EQ(inspect.err.rfind(parse.err, 0), 0u) << inspect.err;
}

const TextCase kTextCases[] = {
    {"Clean", "Model=QB2169-NV01\nHostName=cam\n", {}, ""},
    {"ByteOrderMarkAndCrLf",
     ReadFile(FixturePath("bom-crlf")),
     {"utf8ByteOrderMark", "noModelLine"},
     "the text starts with a UTF-8 byte order mark"},
    {"Utf16",
     ReadFile(FixturePath("utf16le")),
     {"utf16", "nothingUsed", "noModelLine"},
     "the text is UTF-16LE"},
    {"Utf16BigEndianByMark",
     std::string("\xFE\xFF\0M\0o", 6),
     {"utf16", "nothingUsed", "noModelLine"},
     "the text is UTF-16BE"},
    {"Utf32",
     std::string("M\0\0\0o\0\0\0", 8),
     {"utf32", "nothingUsed", "noModelLine"},
     "the text is UTF-32LE"},
    {"Empty", "", {"nothingUsed", "noModelLine"}, "no line of the text is used"},
    {"RandomBytes",
     ReadFile(FixturePath("random-bytes")),
     {"nothingUsed", "noModelLine"},
     "no line of the text is used"},
    {"LowerCaseKeys",
     ReadFile(FixturePath("lower-case-keys")),
     {"nothingUsed", "noModelLine"},
     "no line of the text is used"},
    {"NulBeforeTheEnd",
     std::string("Model=QB2169-NV01\n\0HostName=x\n", 31),
     {"nulBeforeEnd"},
     "a NUL byte at offset 18"},
    // No Model line is a finding of check, but no warning: a text may
    // leave it out.
    {"NoModelLine", "HostName=cam\n", {"noModelLine"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, ToolCheckText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The texts, each with the lines check names: the BOM on line 1
// (CR LF gives an empty line 2), and the lines dropped silently before.
TEST(ToolCheck, FieldEngineersTexts) {
    const ToolRun bom = RunTool({"check", FixturePath("bom-crlf")});
    EXPECT_EQ(bom.status, 1);
    EXPECT_EQ(bom.out,
              "line 1    \\xEF\\xBB\\xBFModel       not used: unknown key "
              "\"\\xEF\\xBB\\xBFModel\"; a UTF-8 byte order mark stands before it; did you mean "
              "\"Model\"?\n"
              "line 2    HostName                used\n"
              "text: the text starts with a UTF-8 byte order mark (EF BB BF): it becomes part of "
              "the first line's key; save the text without it\n"
              "text: no usable line has the key Model: the channel count is 0, so no Location, "
              "PTZEnabled or Preset line is used\n"
              "1 used, 0 used in part, 1 not used, 0 empty; 2 findings about the whole text\n");

    const ToolRun dropped = RunTool({"check", "--json", FixturePath("dropped-silently")});
    EXPECT_EQ(dropped.status, 1);
    std::vector<std::string> verdicts;
    const json document = json::parse(dropped.out);
    for (const json& line : document.at("lines")) {
        verdicts.push_back(
            line.at("verdict").get<std::string>() + " " +
            (line.at("reason").is_null() ? "" : line.at("reason").get<std::string>()));
    }
    EXPECT_EQ(verdicts,
              (std::vector<std::string>{"used ", "usedInPart ", "notUsed valueNotConverted",
                                        "notUsed formNotAllowed", "used "}));
}

// Lines are numbered as an editor shows them: CR LF, a lone LF and a lone
// CR each end one line, and the empty line the library sees inside a CR LF
// pair is not reported; offsets stay the library's byte offsets.  The form
// error names the Model line by its editor number too.
TEST(ToolCheck, NumbersLinesAsAnEditorDoes) {
    struct NumberCase {
        const char* name;
        std::string text;
        std::vector<std::size_t> lines;    // "line" of each reported line
        std::vector<std::size_t> offsets;  // "offset" of each reported line
        std::size_t empty;                 // lines reported as empty
    };
    const NumberCase cases[] = {
        {"CR LF", "Model=QB2169-NV01\r\nLocation3=x\r\n", {1, 2}, {0, 19}, 0},
        {"LF", "Model=QB2169-NV01\nLocation3=x\n", {1, 2}, {0, 18}, 0},
        {"lone CR", "Model=QB2169-NV01\rLocation3=x\r", {1, 2}, {0, 18}, 0},
        {"blank line between CR LF lines",
         "Model=QB2169-NV01\r\n\r\nLocation3=x",
         {1, 2, 3},
         {0, 19, 21},
         1},
        {"CR CR LF", "Model=QB2169-NV01\r\r\nLocation3=x", {1, 2, 3}, {0, 18, 20}, 1},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file(c.text);
        const ToolRun run = RunTool({"check", "--json", file.path()});
        const json document = json::parse(run.out);
        std::vector<std::size_t> lines;
        std::vector<std::size_t> offsets;
        std::size_t empty = 0;
        for (const json& line : document.at("lines")) {
            lines.push_back(line.at("line").get<std::size_t>());
            offsets.push_back(line.at("offset").get<std::size_t>());
            empty += line.at("verdict") == "empty" ? 1 : 0;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(empty, c.empty);
        const json& last = document.at("lines").back();
        EXPECT_EQ(last.at("reason"), "formNotAllowed");
        EXPECT_EQ(last.at("modelLine"), 1);
        EXPECT_EQ(document.at("modelLine"), 1);
    }
}

// With a terminal on standard input and no FILE, the text-reading commands
// show their usage instead of waiting without a word.
TEST(ToolCheck, TerminalOnStandardInputShowsUsage) {
    if (!ToolIsNative()) {
        GTEST_SKIP() << "a tool run through another program (wine) sees no console in a "
                        "pseudo-terminal";
    }
    RunOptions options;
    options.stdinMode = Stdin::kTerminal;
    for (const char* command : {"check", "parse", "inspect"}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunTool({command}, options);
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("nimbrel: no FILE given, and standard input is a terminal", 0), 0u)
            << run.err;
        EXPECT_NE(run.err.find(std::string("\nUsage: nimbrel ") + command + " "),
                  std::string::npos);
    }
}

// Whatever check says about a line is what the parser did with it: the
// record check's report fills is Nimbrel_ParseSysInfo's, byte for byte,
// and dropping every line it calls unused (but a Model line too long to
// store, which still sets the channel count) leaves that record as it was.
TEST(ToolCheck, AgreesWithTheParserOnGeneratedTexts) {
    differential::Random random(20261230);
    auto parsed = std::make_unique<SysInfoRecord>();
    auto checked = std::make_unique<SysInfoRecord>();
    auto reduced = std::make_unique<SysInfoRecord>();
    for (int i = 0; i < 3000; ++i) {
        const std::string text = differential::DeviceText(random);
        SCOPED_TRACE(::testing::Message()
                     << "text " << i << ": " << ::testing::PrintToString(text));
        std::memset(parsed.get(), 0, sizeof(SysInfoRecord));
        std::memset(checked.get(), 0, sizeof(SysInfoRecord));
        std::memset(reduced.get(), 0, sizeof(SysInfoRecord));
        Nimbrel_ParseSysInfo(text.c_str(), parsed.get());
        const nimbrel::tool::CheckedText report = nimbrel::tool::CheckLines(text, checked.get());
        ASSERT_EQ(std::memcmp(parsed.get(), checked.get(), sizeof(SysInfoRecord)), 0);
        ASSERT_EQ(report.textLength, std::strlen(text.c_str()));

        std::string kept;
        for (const nimbrel::tool::CheckedLine& line : report.lines) {
            const bool unused = line.verdict == nimbrel::data::Verdict::Empty ||
                                (line.verdict == nimbrel::data::Verdict::NotUsed &&
                                 line.reason != nimbrel::data::Reason::ModelTooLong);
            if (!unused) {
                kept += text.substr(line.offset, line.length) + "\n";
            }
        }
        Nimbrel_ParseSysInfo(kept.c_str(), reduced.get());
        ASSERT_EQ(std::memcmp(parsed.get(), reduced.get(), sizeof(SysInfoRecord)), 0)
            << "kept lines: " << ::testing::PrintToString(kept);

        // The tool itself on some of them: the same verdicts, line by line,
        // in a document its schema accepts.
        if (i % 100 == 0) {
            const ToolRun run = RunTool({"check", "--json", "-"}, RunOptions{text});
            ASSERT_TRUE(run.status == 0 || run.status == 1) << run.err;
            const json document = json::parse(run.out);
            ASSERT_EQ(document.at("lines").size(), report.lines.size());
            for (std::size_t n = 0; n < report.lines.size(); ++n) {
                const json& line = document.at("lines").at(n);
                EXPECT_EQ(line.at("line"), report.lines[n].number);
                EXPECT_EQ(line.at("offset"), report.lines[n].offset);
                EXPECT_EQ(line.at("verdict") == "used",
                          report.lines[n].verdict == nimbrel::data::Verdict::Used);
                EXPECT_EQ(line.at("verdict") == "notUsed",
                          report.lines[n].verdict == nimbrel::data::Verdict::NotUsed);
            }
        }
    }
}

}  // namespace
}  // namespace tool_test
