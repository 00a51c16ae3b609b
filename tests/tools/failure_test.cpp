// How the tool fails: the message on standard error, the exit status, and
// nothing at all on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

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
const FailureCase kFailures[] = {
    {"UnknownModel", {"lookup", "NOPE-MODEL1"}, 1, "nimbrel: unknown model \"NOPE-MODEL1\"", ""},
    {"UnknownModelJson",
     {"lookup", "--json", "NOPE-MODEL1"},
     1,
     "nimbrel: unknown model \"NOPE-MODEL1\"",
     ""},
    // A known prefix, but shorter than a friendly name.
    {"PrefixShorterThanFriendlyName",
     {"lookup", "QB2169"},
     1,
     "nimbrel: unknown model \"QB2169\"",
     ""},
    {"EmptyModel", {"lookup", ""}, 1, "nimbrel: unknown model \"\"", ""},
    {"ControlByteInModel",
     {"lookup", "bad\tmodel"},
     1,
     "nimbrel: unknown model \"bad\\x09model\"",
     ""},
    // Family codes that are no model prefix.
    {"FamilyCodeAsFriendlyName",
     {"lookup", "--by-friendly-name", "KM817X"},
     1,
     "nimbrel: unknown friendly name \"KM817X\"",
     ""},
    {"FamilyCodeAsFriendlyNameJson",
     {"lookup", "--json", "--by-friendly-name", "RW81xx"},
     1,
     "nimbrel: unknown friendly name \"RW81xx\"",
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
    {"NoSubcommand",
     {},
     64,
     "nimbrel: A subcommand is required",
     "Usage: nimbrel [OPTIONS] SUBCOMMAND"},
    {"UnknownSubcommand",
     {"frobnicate"},
     64,
     "nimbrel: unknown command \"frobnicate\"",
     "Usage: nimbrel [OPTIONS] SUBCOMMAND"},
    {"UnknownOption",
     {"--verbose"},
     64,
     "nimbrel: unknown option \"--verbose\"",
     "Usage: nimbrel [OPTIONS] SUBCOMMAND"},
    {"LookupWithoutModel",
     {"lookup"},
     64,
     "nimbrel: MODEL is required",
     "Usage: nimbrel lookup [OPTIONS] MODEL"},
    {"LookupJsonWithoutModel",
     {"lookup", "--json"},
     64,
     "nimbrel: MODEL is required",
     "Usage: nimbrel lookup [OPTIONS] MODEL"},
    {"LookupTwoModels",
     {"lookup", "A", "B"},
     64,
     "nimbrel: The following argument was not expected: B",
     "Usage: nimbrel lookup [OPTIONS] MODEL"},
    {"ParseTwoFiles",
     {"parse", "a.txt", "b.txt"},
     64,
     "nimbrel: The following argument was not expected: b.txt",
     "Usage: nimbrel parse [OPTIONS] [FILE]"},
    {"ParseUnknownFlag",
     {"parse", "--pretty"},
     64,
     "nimbrel: The following argument was not expected: --pretty",
     "Usage: nimbrel parse [OPTIONS] [FILE]"},
    {"InspectTwoFiles",
     {"inspect", "a.txt", "b.txt"},
     64,
     "nimbrel: The following argument was not expected: b.txt",
     "Usage: nimbrel inspect [OPTIONS] [FILE]"},
    {"ModelsExtraArgument",
     {"models", "extra"},
     64,
     "nimbrel: The following argument was not expected: extra",
     "Usage: nimbrel models [OPTIONS]"},
    {"FlagGivenAValue",
     {"version", "--json=maybe"},
     64,
     "nimbrel: Could not convert: --json = maybe",
     "Usage: nimbrel version [OPTIONS]"},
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

// Asking for help is no failure: the help goes to standard output.
TEST(ToolFailures, HelpIsPrintedOnStandardOutput) {
    const ToolRun top = RunTool({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(top.err, "");
    EXPECT_NE(top.out.find("Usage: nimbrel [OPTIONS] SUBCOMMAND\n"), std::string::npos);
    for (const char* sub : {"parse", "lookup", "models", "inspect", "version"}) {
        EXPECT_NE(top.out.find(std::string("\n  ") + sub + " "), std::string::npos) << sub;
    }

    const ToolRun parse = RunTool({"parse", "--help"});
    EXPECT_EQ(parse.status, 0);
    EXPECT_EQ(parse.err, "");
    EXPECT_NE(parse.out.find("Usage: nimbrel parse [OPTIONS] [FILE]\n"), std::string::npos);
}

}  // namespace
}  // namespace tool_test
