// SPDX-License-Identifier: MIT
// How the tool fails: the message on standard error, the exit status, and
// nothing at all on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "command_table.hpp"
#include "tool_runner.hpp"

namespace tool_test {
namespace {

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string firstLine;  // of standard error
    std::string usage;      // the usage line that must follow, if any
};

// A usage failure prints the message and then the usage of the command it
// was meant for.
#define kNoPrefix                                                                                  \
    ": a model string is the device's Model value: at least 11 characters, beginning with one of " \
    "the model prefixes that nimbrel models lists"
#define kNoFriendly \
    ": a friendly name begins with one of the model prefixes that nimbrel models lists"
constexpr const char* kProgramUsage = "Usage: nimbrel COMMAND [OPTIONS] [ARGUMENT]";

const FailureCase kFailures[] = {
    {"UnknownModel",
     {"lookup", "NOPE-MODEL1"},
     1,
     "nimbrel: unknown model \"NOPE-MODEL1\"" kNoPrefix,
     ""},
    {"UnknownModelJson",
     {"lookup", "--json", "NOPE-MODEL1"},
     1,
     "nimbrel: unknown model \"NOPE-MODEL1\"" kNoPrefix,
     ""},
    // A known prefix, but shorter than a friendly name.
    {"PrefixShorterThanFriendlyName",
     {"lookup", "KM8171"},
     1,
     "nimbrel: unknown model \"KM8171\": a model string has at least 11 characters, and this "
     "one has 6; it begins with a known model prefix (family \"KM8172\"): nimbrel lookup "
     "--by-friendly-name KM8171 looks it up as a prefix",
     ""},
    // Case counts.
    {"LowerCaseModel",
     {"lookup", "qb2169-nv01"},
     1,
     "nimbrel: unknown model \"qb2169-nv01\": case counts: \"QB2169-NV01\" is known",
     ""},
    {"LowerCaseFriendlyName",
     {"lookup", "--by-friendly-name", "qb2169"},
     1,
     "nimbrel: unknown friendly name \"qb2169\": case counts: \"QB2169\" is known",
     ""},
    {"EmptyModel", {"lookup", ""}, 1, "nimbrel: unknown model \"\"" kNoPrefix, ""},
    {"ControlByteInModel",
     {"lookup", "bad\tmodel"},
     1,
     "nimbrel: unknown model \"bad\\x09model\"" kNoPrefix,
     ""},
    // Family codes that are no model prefix.
    {"FamilyCodeAsFriendlyName",
     {"lookup", "--by-friendly-name", "KM817X"},
     1,
     "nimbrel: unknown friendly name \"KM817X\"" kNoFriendly,
     ""},
    {"FamilyCodeAsFriendlyNameJson",
     {"lookup", "--json", "--by-friendly-name", "RW81xx"},
     1,
     "nimbrel: unknown friendly name \"RW81xx\"" kNoFriendly,
     ""},
    {"MissingFile",
     {"parse", NIMBREL_SCRATCH_DIR "/does-not-exist.txt"},
     2,
     "nimbrel: cannot read \"" NIMBREL_SCRATCH_DIR
     "/does-not-exist.txt\": No such file or directory",
     ""},
    {"Directory",
     {"parse", "--json", NIMBREL_SCRATCH_DIR},
     2,
     "nimbrel: cannot read \"" NIMBREL_SCRATCH_DIR "\": Is a directory",
     ""},
    {"CheckMissingFile",
     {"check", "--json", NIMBREL_SCRATCH_DIR "/does-not-exist.txt"},
     2,
     "nimbrel: cannot read \"" NIMBREL_SCRATCH_DIR
     "/does-not-exist.txt\": No such file or directory",
     ""},
    {"InspectMissingFile",
     {"inspect", NIMBREL_SCRATCH_DIR "/does-not-exist.txt", "--host", "cam"},
     2,
     "nimbrel: cannot read \"" NIMBREL_SCRATCH_DIR
     "/does-not-exist.txt\": No such file or directory",
     ""},
    {"InspectJsonDirectory",
     {"inspect", "--json", NIMBREL_SCRATCH_DIR},
     2,
     "nimbrel: cannot read \"" NIMBREL_SCRATCH_DIR "\": Is a directory",
     ""},
    {"NoCommand", {}, 64, "nimbrel: a command is required", kProgramUsage},
    {"UnknownCommand",
     {"frobnicate"},
     64,
     "nimbrel: unknown command \"frobnicate\"",
     kProgramUsage},
    {"UnknownOption", {"--verbose"}, 64, "nimbrel: unknown option \"--verbose\"", kProgramUsage},
    // A near miss gets the nearest command or option.
    {"MisspeltCommand",
     {"chek", "x.txt"},
     64,
     "nimbrel: unknown command \"chek\"; did you mean \"check\"?",
     kProgramUsage},
    {"AbbreviatedCommand",
     {"insp"},
     64,
     "nimbrel: unknown command \"insp\"; did you mean \"inspect\"?",
     kProgramUsage},
    {"MisspeltProgramOption",
     {"--verison"},
     64,
     "nimbrel: unknown option \"--verison\"; did you mean \"--version\"?",
     kProgramUsage},
    {"MisspeltOption",
     {"check", "--jsn", "x.txt"},
     64,
     "nimbrel: unknown option \"--jsn\"; did you mean \"--json\"?",
     "Usage: nimbrel check [--json] [--problems] [FILE...]"},
    {"OptionOfAnotherCommand",
     {"parse", "--problem", "x.txt"},
     64,
     "nimbrel: unknown option \"--problem\"",
     "Usage: nimbrel parse [--json] [--encoding NAME] [FILE]"},
    {"MisspeltHelpTopic",
     {"help", "lokup"},
     64,
     "nimbrel: unknown command \"lokup\"; did you mean \"lookup\"?",
     "Usage: nimbrel help [COMMAND]"},
    {"VersionWithArgument",
     {"--version", "x"},
     64,
     "nimbrel: --version takes no argument",
     kProgramUsage},
    {"LookupWithoutModel",
     {"lookup"},
     64,
     "nimbrel: MODEL is required",
     "Usage: nimbrel lookup [--by-friendly-name] [--json] MODEL"},
    {"LookupJsonWithoutModel",
     {"lookup", "--json"},
     64,
     "nimbrel: MODEL is required",
     "Usage: nimbrel lookup [--by-friendly-name] [--json] MODEL"},
    {"LookupTwoModels",
     {"lookup", "A", "B"},
     64,
     "nimbrel: one MODEL only, but \"B\" follows \"A\"",
     "Usage: nimbrel lookup [--by-friendly-name] [--json] MODEL"},
    {"ParseTwoFiles",
     {"parse", "a.txt", "b.txt"},
     64,
     "nimbrel: one FILE only, but \"b.txt\" follows \"a.txt\"",
     "Usage: nimbrel parse [--json] [--encoding NAME] [FILE]"},
    {"ParseUnknownFlag",
     {"parse", "--pretty"},
     64,
     "nimbrel: unknown option \"--pretty\"",
     "Usage: nimbrel parse [--json] [--encoding NAME] [FILE]"},
    {"UnknownEncoding",
     {"parse", "--encoding", "NO-SUCH-CODE", "x.txt"},
     64,
     "nimbrel: --encoding: \"NO-SUCH-CODE\" is no encoding this system can decode (try "
     "SHIFT_JIS, CP932 or LATIN1)",
     "Usage: nimbrel parse [--json] [--encoding NAME] [FILE]"},
    {"OptionTwice",
     {"check", "--json", "--json"},
     64,
     "nimbrel: option --json is given twice",
     "Usage: nimbrel check [--json] [--problems] [FILE...]"},
    {"InspectTwoFiles",
     {"inspect", "a.txt", "b.txt"},
     64,
     "nimbrel: one FILE only, but \"b.txt\" follows \"a.txt\"",
     "Usage: nimbrel inspect [--host HOST] [--http-port N] [--json] [--encoding NAME] [FILE]"},
    {"ModelsExtraArgument",
     {"models", "extra"},
     64,
     "nimbrel: models takes no argument, but \"extra\" was given",
     "Usage: nimbrel models [--json]"},
    {"FlagGivenAValue",
     {"version", "--json=maybe"},
     64,
     "nimbrel: option --json takes no value",
     "Usage: nimbrel version [--json]"},
    {"HelpOfUnknownCommand",
     {"help", "frobnicate"},
     64,
     "nimbrel: unknown command \"frobnicate\"",
     "Usage: nimbrel help [COMMAND]"},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ToolFailure, ReportsOnStandardErrorOnly) {
    const FailureCase& c = GetParam();
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    if (c.usage.empty()) {
        EXPECT_EQ(run.err, c.firstLine + "\n");
    } else {
        EXPECT_NE(run.err.find("\n" + c.usage + "\n"), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolFailures, ClosedStandardInputIsUnreadable) {
    RunOptions options;
    options.stdinMode = Stdin::kClosed;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"parse"},
                                                 {"parse", "-"},
                                                 {"parse", "--json", "-"},
                                                 {"inspect"},
                                                 {"check"},
                                                 {"inspect", "--host", "cam", "-"}}) {
        const ToolRun run = RunTool(args, options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "nimbrel: cannot read standard input: Bad file descriptor\n");
    }
}

TEST(ToolFailures, FileWithoutReadPermissionIsUnreadable) {
    ScratchFile file("Model=QB2169-X\n");
    ASSERT_EQ(chmod(file.path().c_str(), 0), 0);
    RunOptions options;
    options.asUnprivilegedUser = true;  // permissions do not bind root
    const ToolRun run = RunTool({"parse", file.path()}, options);
    if (run.status == 127) {
        GTEST_SKIP() << "the tool cannot be started without privileges here: " << run.err;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nimbrel: cannot read \"" + file.path() + "\": Permission denied\n");
}

// Output that cannot be written is reported, not lost silently.
TEST(ToolFailures, UnwritableStandardOutput) {
    RunOptions options;
    options.stdoutToFullDevice = true;
    const ToolRun run = RunTool({"models"}, options);
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.err, "nimbrel: cannot write standard output\n");
}

// Asking for help is no failure: the help goes to standard output, the
// same from -h, --help and help COMMAND, at every level.
TEST(ToolFailures, HelpIsPrintedOnStandardOutput) {
    const ToolRun top = RunTool({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(top.err, "");
    EXPECT_EQ(top.out.rfind(std::string(kProgramUsage) + "\n\nExamples:\n  nimbrel check ", 0), 0u)
        << top.out;
    for (const nimbrel::tool::CommandSpec& command : nimbrel::tool::Commands()) {
        const std::string name(command.name);
        SCOPED_TRACE(name);
        EXPECT_NE(top.out.find("\n  " + name + " "), std::string::npos);
        const ToolRun help = RunTool({"help", name});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out, nimbrel::tool::CommandHelp(command));
        EXPECT_EQ(help.out.rfind(nimbrel::tool::UsageLine(command), 0), 0u);
        for (const char* flag : {"-h", "--help"}) {
            const ToolRun run = RunTool({name, flag});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, help.out);
        }
    }
    EXPECT_EQ(RunTool({"-h"}).out, top.out);
    EXPECT_EQ(RunTool({"help"}).out, top.out);
}

}  // namespace
}  // namespace tool_test
