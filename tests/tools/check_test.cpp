// SPDX-License-Identifier: MIT
// nimbrel check: each way a text's line goes unused, with the parser's own
// verdict; the findings about a whole text; the warnings parse and inspect
// print for them; and check agreeing with the parser on generated texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "differential/generators.hpp"
#include "line_report.hpp"
#include "nimbrel.h"
#include "record_fields.hpp"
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

// One line of check's JSON has VERDICT, REASON (null for none) and, unless
// MESSAGE is "", a message holding MESSAGE.
void ExpectLineVerdict(const json& line, const char* verdict, const char* reason,
                       const char* message) {
    EXPECT_EQ(line.at("verdict"), verdict) << line;
    if (reason != nullptr) {
        EXPECT_EQ(line.at("reason"), reason);
    } else {
        EXPECT_TRUE(line.at("reason").is_null()) << line;
    }
    if (*message != '\0') {
        EXPECT_NE(line.at("message").get<std::string>().find(message), std::string::npos)
            << line.at("message");
    }
}

// The last line's verdict, reason and explanation, in JSON and in text;
// status 1, since the line is not used whole.
TEST_P(ToolCheckLine, ExplainsTheLastLine) {
    const LineCase& c = GetParam();
    ScratchFile file(c.text);
    const ToolRun run = RunTool({"check", "--json", file.path()});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.err, "");
    const json j = json::parse(run.out);
    ExpectLineVerdict(j.at("lines").back(), c.verdict, c.reason, c.message);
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
     "(more than 20 characters, blanks included)"},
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
     "the value \"554x\" is not a number the library takes: a number is decimal digits only, "
     "with no sign, blank or point (such as \"554\"), so RTSPPort keeps the value it had"},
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
     {"notUtf8", "nothingUsed", "noModelLine"},
     "the text is not UTF-8 (byte 0x9C at offset 0); it looks like CP1252"},
    // Bytes that are no UTF-8, with the encoding they look like.
    {"ShiftJis",
     "Model=QB2169-NV01\nLocation=\x90\xB3\x96\xCA\x8C\xBA\x8A\xD6\n",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0x90 at offset 27); it looks like SHIFT_JIS: parse and inspect "
     "decode it with --encoding SHIFT_JIS"},
    {"EucJp",
     "Model=QB2169-NV01\nLocation=\xC0\xB5\xCC\xCC\n",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0xC0 at offset 27); it looks like EUC-JP"},
    {"Western",
     "Model=QB2169-NV01\nLocation=M\xFCller\n",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0xFC at offset 28); it looks like CP1252"},
    // Sequences UTF-8 forbids, though each byte could start or continue
    // one: an overlong form, a surrogate, a code point above U+10FFFF, a
    // sequence the text cuts; valid sequences of every length step over.
    {"Overlong",
     "Model=QB2169-NV01\nLocation=\xE0\x80\x80\n",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0xE0 at offset 27)"},
    {"Surrogate",
     "Model=QB2169-NV01\nLocation=\xED\xA0\x80\n",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0xED at offset 27)"},
    {"AboveTheLastCodePoint",
     "Model=QB2169-NV01\nLocation=\xF4\x90\x80\x80\n",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0xF4 at offset 27)"},
    {"CutAtTheEnd",
     "Model=QB2169-NV01\nLocation=caf\xC3",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0xC3 at offset 30)"},
    {"AfterValidSequences",
     "Model=QB2169-NV01\nLocation=\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF\xFF\n",
     {"notUtf8"},
     "the text is not UTF-8 (byte 0xFF at offset 36)"},
    // A model the catalogue does not know: check says so and why; parse
    // has nothing to warn about, inspect fails as before.
    {"UnknownModel", "Model=QB2169\nHostName=cam\n", {"unknownModel"}, ""},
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
              "1 used, 0 changed, 0 used in part, 0 overridden, 1 not used, 0 empty; 2 findings "
              "about the whole text\n");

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
        std::size_t empty;                 // empty lines, counted but not listed
    };
    const NumberCase cases[] = {
        {"CR LF", "Model=QB2169-NV01\r\nLocation3=x\r\n", {1, 2}, {0, 19}, 0},
        {"LF", "Model=QB2169-NV01\nLocation3=x\n", {1, 2}, {0, 18}, 0},
        {"lone CR", "Model=QB2169-NV01\rLocation3=x\r", {1, 2}, {0, 18}, 0},
        {"blank line between CR LF lines",
         "Model=QB2169-NV01\r\n\r\nLocation3=x",
         {1, 3},
         {0, 21},
         1},
        {"CR CR LF", "Model=QB2169-NV01\r\r\nLocation3=x", {1, 3}, {0, 20}, 1},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file(c.text);
        const ToolRun run = RunTool({"check", "--json", file.path()});
        const json document = json::parse(run.out);
        std::vector<std::size_t> lines;
        std::vector<std::size_t> offsets;
        for (const json& line : document.at("lines")) {
            lines.push_back(line.at("line").get<std::size_t>());
            offsets.push_back(line.at("offset").get<std::size_t>());
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(document.at("emptyLines"), c.empty);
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
            // Overridden by the line it names, which stored into the same
            // field and is itself not overridden by an earlier one.
            if (line.verdict == nimbrel::data::Verdict::Overridden) {
                ASSERT_GT(line.replacedBy, line.number);
            }
            // A line overridden by a later one leaves nothing of its own
            // in the record either.
            const bool unused = line.verdict == nimbrel::data::Verdict::Empty ||
                                line.verdict == nimbrel::data::Verdict::Overridden ||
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
            std::vector<const nimbrel::tool::CheckedLine*> listed;
            for (const nimbrel::tool::CheckedLine& line : report.lines) {
                if (line.verdict != nimbrel::data::Verdict::Empty) {
                    listed.push_back(&line);
                }
            }
            ASSERT_EQ(document.at("lines").size(), listed.size());
            EXPECT_EQ(document.at("emptyLines"), report.lines.size() - listed.size());
            for (std::size_t n = 0; n < listed.size(); ++n) {
                const json& line = document.at("lines").at(n);
                EXPECT_EQ(line.at("line"), listed[n]->number);
                EXPECT_EQ(line.at("offset"), listed[n]->offset);
                EXPECT_EQ(line.at("verdict") == "used",
                          listed[n]->verdict == nimbrel::data::Verdict::Used);
                EXPECT_EQ(line.at("verdict") == "notUsed",
                          listed[n]->verdict == nimbrel::data::Verdict::NotUsed);
            }
        }
    }
}

}  // namespace
}  // namespace tool_test

namespace tool_test {
namespace {

// Several files: each line as FILE:LINE:, where editors jump to it, one
// summary per file and one in all; a file that cannot be read is said on
// standard error and the others are checked; the status is the worst.
TEST(ToolCheck, SeveralFilesInTheFormEditorsRead) {
    ScratchFile clean("Model=QB2169-NV01\nHostName=cam\n");
    ScratchFile faulty("Model=QB2169-NV01\nHostNmae=cam\n\nRTSPPort=554\n");
    const std::string missing = NIMBREL_SCRATCH_DIR "/no-such-file.txt";
    const std::string c = clean.path();
    const std::string f = faulty.path();

    const ToolRun run = RunTool({"check", c, f, missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "nimbrel: cannot read \"" + missing + "\": No such file or directory\n");
    EXPECT_EQ(run.out,
              c + ":1: Model                   used\n" +  //
                  c + ":2: HostName                used\n" + c +
                  ": 2 used, 0 changed, 0 used in part, 0 overridden, 0 not used, 0 empty; 0 "
                  "findings about the whole "
                  "text\n" +
                  f + ":1: Model                   used\n" + f +
                  ":2: HostNmae                not used: unknown key \"HostNmae\"; did you mean "
                  "\"HostName\"?\n" +
                  f + ":4: RTSPPort                used\n" + f +
                  ": 2 used, 0 changed, 0 used in part, 0 overridden, 1 not used, 1 empty; 0 "
                  "findings about the whole "
                  "text\n"
                  "total: 2 of 3 files read; 4 used, 0 changed, 0 used in part, 0 overridden, 1 "
                  "not used, 1 empty; 0 "
                  "findings about the whole text\n");

    EXPECT_EQ(RunTool({"check", c, f}).status, 1);
    EXPECT_EQ(RunTool({"check", c, c}).status, 0);

    // --problems: only the lines not used whole, and the summaries.
    const ToolRun problems = RunTool({"check", "--problems", c, f});
    EXPECT_EQ(problems.status, 1);
    EXPECT_EQ(problems.out,
              c +
                  ": 2 used, 0 changed, 0 used in part, 0 overridden, 0 not used, 0 empty; 0 "
                  "findings about the whole "
                  "text\n" +
                  f +
                  ":2: HostNmae                not used: unknown key \"HostNmae\"; did you mean "
                  "\"HostName\"?\n" +
                  f +
                  ": 2 used, 0 changed, 0 used in part, 0 overridden, 1 not used, 1 empty; 0 "
                  "findings about the whole "
                  "text\n"
                  "total: 2 of 2 files read; 4 used, 0 changed, 0 used in part, 0 overridden, 1 "
                  "not used, 1 empty; 0 "
                  "findings about the whole text\n");
    const ToolRun one = RunTool({"check", "--problems", f});
    EXPECT_EQ(one.out,
              "line 2    HostNmae                not used: unknown key \"HostNmae\"; did you mean "
              "\"HostName\"?\n"
              "2 used, 0 changed, 0 used in part, 0 overridden, 1 not used, 1 empty; 0 findings "
              "about the whole text\n");

    // JSON: one document per file under files, with its path.
    const ToolRun document = RunTool({"check", "--json", "--problems", c, f, missing});
    EXPECT_EQ(document.status, 2);
    const json j = json::parse(document.out);
    ASSERT_EQ(j.at("files").size(), 2u);
    EXPECT_EQ(j.at("files").at(0).at("path"), c);
    EXPECT_TRUE(j.at("files").at(0).at("usedWhole").get<bool>());
    EXPECT_EQ(j.at("files").at(0).at("lines").size(), 0u);
    EXPECT_EQ(j.at("files").at(1).at("path"), f);
    EXPECT_FALSE(j.at("files").at(1).at("usedWhole").get<bool>());
    ASSERT_EQ(j.at("files").at(1).at("lines").size(), 1u);
    EXPECT_EQ(j.at("files").at(1).at("lines").at(0).at("line"), 2);
    EXPECT_FALSE(j.at("usedWhole").get<bool>());
}

}  // namespace
}  // namespace tool_test

namespace tool_test {
namespace {

struct ChangeCase {
    const char* name;
    std::string text;
    std::size_t line;  // the line under test
    const char* verdict;
    const char* reason;   // null for none
    const char* message;  // a part of the message, or "" for none
    int status;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolCheckChange : public ::testing::TestWithParam<ChangeCase> {};

// What became of one line that the record does not hold as the text has
// it, in JSON and in text, and the status of the whole check.
TEST_P(ToolCheckChange, SaysWhatTheRecordHolds) {
    const ChangeCase& c = GetParam();
    ScratchFile file(c.text);
    const ToolRun run = RunTool({"check", "--json", file.path()});
    EXPECT_EQ(run.status, c.status) << run.out;
    const json j = json::parse(run.out);
    const json* line = nullptr;
    for (const json& entry : j.at("lines")) {
        if (entry.at("line") == c.line) {
            line = &entry;
        }
    }
    ASSERT_NE(line, nullptr) << run.out;
    ExpectLineVerdict(*line, c.verdict, c.reason, c.message);
    if (*c.message != '\0') {
        const ToolRun text = RunTool({"check", file.path()});
        EXPECT_NE(text.out.find(c.message), std::string::npos) << text.out;
    }
}

const ChangeCase kChangeCases[] = {
    {"LaterPortReplacesEarlier", "Model=QB2169-NV01\nRTSPPort=554\nRTSPPort=8554\n", 2,
     "overridden", "replaced", "replaced by line 3, which stored RTSPPort again", 1},
    {"TheLastPortStands", "Model=QB2169-NV01\nRTSPPort=554\nRTSPPort=8554\n", 3, "used", nullptr,
     "", 1},
    {"LaterModelReplacesEarlier", "Model=QB2169-NV01\nHostName=a\nModel=QB2169-NV02\n", 1,
     "overridden", "replaced", "replaced by line 3, which stored Model again", 1},
    // A later line the library refuses leaves the earlier value in place.
    {"RefusedPortReplacesNothing", "Model=QB2169-NV01\nRTSPPort=554\nRTSPPort=-1\n", 2, "used",
     nullptr, "", 1},
    {"ModelTooLongReplacesNothing",
     "Model=QB2169-NV01\nModel=QB2169-" + std::string(40, 'x') + "\n", 1, "used", nullptr, "", 1},
    // Token-set lines add up: none replaces another.
    {"TokenSetLinesCombine", "Model=QB2169-NV01\nVideoCodec=JPEG\nVideoCodec=H263\n", 2, "used",
     nullptr, "", 0},
    // LocationA and Locationa name one channel; other channels and other
    // preset slots are other fields.
    {"ChannelDigitInEitherCase", "Model=KM5475-VS04\nLocationA=x\nLocationa=y\n", 2, "overridden",
     "replaced", "replaced by line 3, which stored Location of channel 10 again", 1},
    {"OtherChannelsStandApart", "Model=KM5475-VS04\nLocation0=x\nLocation1=y\n", 2, "used", nullptr,
     "", 0},
    {"PresetSlot", "Model=KM5475-VS04\nPreset1-2=a\nPreset1-3=b\nPreset1-2=c\n", 2, "overridden",
     "replaced", "replaced by line 4, which stored Preset 2 of channel 1 again", 1},
    {"OtherPresetSlot", "Model=KM5475-VS04\nPreset1-2=a\nPreset1-3=b\nPreset1-2=c\n", 3, "used",
     nullptr, "", 1},
    // The library stores a channel at or beyond the model's count; check
    // says so.
    {"ChannelBeyondTheCount", "Model=KM5475-VS04\nLocation9=Yard\nLocationF=Gate\n", 2, "used",
     "channelBeyondCount",
     "channel 9 is beyond the 4 channels (0 to 3) that the Model on line 1 gives", 0},
    {"LastChannelWithinTheCount", "Model=KM5475-VS04\nLocation3=Yard\n", 2, "used", nullptr, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Changes, ToolCheckChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tool_test

namespace tool_test {
namespace {

std::unique_ptr<SysInfoRecord> Parsed(const std::string& text) {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), 0, sizeof(SysInfoRecord));
    Nimbrel_ParseSysInfo(text.c_str(), record.get());
    return record;
}

// The message check gives the last line of text, and its verdict.
json LastLine(const std::string& text) {
    const ToolRun run = RunTool({"check", "--json", "-"}, RunOptions{text});
    return json::parse(run.out).at("lines").back();
}

// The value a message offers in place of the refused one: what stands
// between "(such as \"" and the next quote.
std::string Offered(const std::string& message) {
    const std::string head = "(such as \"";
    const std::size_t at = message.find(head);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t begin = at + head.size();
    return message.substr(begin, message.find('"', begin) - begin);
}

struct RefusedCase {
    const char* key;
    const char* value;
};

// Every reason that names the form a value must have is true of the
// library: the value it offers is stored by Nimbrel_ParseSysInfo, and the
// value that got the reason is not.  An earlier line sets the field, so
// that "stored" means "changed from it".
TEST(ToolCheck, ReasonsOfferValuesTheLibraryStores) {
    const RefusedCase numbers[] = {
        {"RTSPPort", "-1"},      {"RTSPPort", "+554"},   {"RTSPPort", "554a"},
        {"RTSPPort", "5 54"},    {"RTSPPort", "abc"},    {"CameraNumber", "1.5"},
        {"Event", "0x10"},       {"DINumber", "-0"},     {"CapVersion", "1.2"},
        {"CapVersion", "12345"}, {"CapVersion", "1.10"}, {"CapVersion", "v1"},
        {"CapVersion", "01.02"}, {"UartNumber", "２"},
    };
    for (const RefusedCase& c : numbers) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const std::string before = "Model=QB2169-NV01\n" + std::string(c.key) + "=9999\n";
        const json line = LastLine(before + c.key + "=" + c.value + "\n");
        EXPECT_EQ(line.at("reason"), "valueNotConverted");
        const std::string offered = Offered(line.at("message"));
        ASSERT_FALSE(offered.empty()) << line.at("message");
        const nimbrel::tool::SysInfoField& field = nimbrel::tool::SysInfoFieldNamed(c.key);
        const std::int32_t set = field.integer(*Parsed(before), 0);
        EXPECT_EQ(field.integer(*Parsed(before + c.key + "=" + c.value + "\n"), 0), set);
        EXPECT_NE(field.integer(*Parsed(before + c.key + "=" + offered + "\n"), 0), set) << offered;
        // And check takes the offered value whole.
        EXPECT_EQ(LastLine(before + c.key + "=" + offered + "\n").at("verdict"), "used");
    }

    // A token list: every piece of the list offered adds its token.
    const RefusedCase lists[] = {
        {"VideoCodec", "MP4V;JPEG"},
        {"AudioCodec", "AAC4 GAMR"},
        {"StreamingProtocol", "RTSP_RTP_UDP; RTSP_RTP_TCP"},
        {"VideoCodec", "JPEG MP4V,H263"},
        {"AudioCodec", "G722 ; G729"},
    };
    for (const RefusedCase& c : lists) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const std::string model = "Model=QB2169-NV01\n";
        const json line = LastLine(model + c.key + "=" + c.value + "\n");
        const std::string offered = Offered(line.at("message"));
        ASSERT_FALSE(offered.empty()) << line.at("message");
        const nimbrel::tool::SysInfoField& field = nimbrel::tool::SysInfoFieldNamed(c.key);
        const auto refused = static_cast<std::uint32_t>(
            field.integer(*Parsed(model + c.key + "=" + c.value + "\n"), 0));
        const auto taken = static_cast<std::uint32_t>(
            field.integer(*Parsed(model + c.key + "=" + offered + "\n"), 0));
        const std::size_t pieces =
            static_cast<std::size_t>(std::count(offered.begin(), offered.end(), ',') + 1);
        EXPECT_EQ(static_cast<std::size_t>(std::popcount(taken)), pieces) << offered;
        EXPECT_LT(std::popcount(refused), std::popcount(taken));
        EXPECT_EQ(LastLine(model + c.key + "=" + offered + "\n").at("verdict"), "used");
    }
}

// What check says the record holds is what Nimbrel_ParseSysInfo leaves
// there: the cut text, the stopped number, the rewritten model.
TEST(ToolCheck, TheValueAsStoredIsTheLibrarys) {
    const std::string host = "warehouse-north-entrance-camera-01.site.example.com";
    const std::string access(283, 'a');
    const std::string preset = "Entrance gate, north side, tilt 30";
    const std::string text = "Model=KM5075-4G-VS04\nHostName=" + host +
                             "\nCameraNumber=99999999999\nRTSPAccessName=" + access +
                             "\nPreset0-3=" + preset + "\nVideoCodec=JPEG,XYZ\n";
    const auto record = Parsed(text);
    const ToolRun run = RunTool({"check", "--json", "-"}, RunOptions{text});
    EXPECT_EQ(run.status, 1);
    const json lines = json::parse(run.out).at("lines");
    ASSERT_EQ(lines.size(), 6u);
    const auto expect = [&](std::size_t n, const char* verdict, const char* reason,
                            const json& stored) {
        SCOPED_TRACE(n);
        EXPECT_EQ(lines.at(n).at("verdict"), verdict);
        EXPECT_EQ(lines.at(n).at("reason"), reason == nullptr ? json(nullptr) : json(reason));
        EXPECT_EQ(lines.at(n).at("stored"), stored);
    };
    using nimbrel::tool::FieldText;
    expect(0, "changed", "modelRewritten", std::string(FieldText(record->Model)));
    expect(1, "changed", "textCut", std::string(FieldText(record->HostName)));
    expect(2, "changed", "numberStopped", record->CameraNumber);
    expect(3, "changed", "textCut", std::string(FieldText(record->RTSPAccessName)));
    const std::string slot(record->Preset[0][3], sizeof record->Preset[0][3]);
    expect(4, "changed", "textCut", slot);
    expect(5, "usedInPart", nullptr, record->VideoCodec);
    // The words name what was kept.
    EXPECT_NE(lines.at(1).at("message").get<std::string>().find(
                  "cut to the 32 characters HostName holds (the value has 51): the record holds "
                  "\"" +
                  std::string(FieldText(record->HostName)) + "\""),
              std::string::npos)
        << lines.at(1).at("message");
    EXPECT_NE(lines.at(0).at("message").get<std::string>().find(
                  "stored as \"" + std::string(FieldText(record->Model)) +
                  "\": \"KM5075-4G\" is a legacy form of the family code \"KM5475\""),
              std::string::npos)
        << lines.at(0).at("message");
    EXPECT_NE(lines.at(2).at("message").get<std::string>().find(
                  "CameraNumber is " + std::to_string(record->CameraNumber)),
              std::string::npos);
}

}  // namespace
}  // namespace tool_test

namespace tool_test {
namespace {

// parse shows CapVersion in the form the text gives it, and check takes
// that form back: the same record, every line used.
TEST(ToolCheck, CapVersionAsParseShowsItIsTakenBack) {
    for (const char* value : {"0102", "12", "1", "123", "1234", "", "9999", "0000"}) {
        SCOPED_TRACE(value);
        const std::string text = "Model=QB2169-NV01\nCapVersion=" + std::string(value) + "\n";
        const ToolRun parse = RunTool({"parse", "-"}, RunOptions{text});
        const std::string label = "\nCapVersion             ";
        const std::size_t at = parse.out.find(label);
        ASSERT_NE(at, std::string::npos) << parse.out;
        const std::string shown = parse.out.substr(at + label.size(), 4);
        const std::string back = "Model=QB2169-NV01\nCapVersion=" + shown + "\n";
        EXPECT_EQ(Parsed(back)->CapVersion, Parsed(text)->CapVersion) << shown;
        EXPECT_EQ(LastLine(back).at("verdict"), "used");
    }
}

}  // namespace
}  // namespace tool_test
