// Cutting the text into lines and each line into a trimmed key and value:
// ReadSysInfoLine, SplitKeyValue and TrimCopy on their own, then the same
// rules seen through Nimbrel_ParseSysInfo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sysinfo/support.hpp"
#include "sysinfo/sysinfo_lines.hpp"

namespace {

using nimbrel::sysinfo::kLineBufferSize;
using nimbrel::sysinfo::ReadSysInfoLine;
using nimbrel::sysinfo::SplitKeyValue;
using nimbrel::sysinfo::SysInfoPair;
using nimbrel::sysinfo::TrimCopy;
using namespace sysinfo_test;
using namespace std::string_literals;

// ---------------------------------------------------------------------------
// ReadSysInfoLine

struct LineStep {
    int result;
    std::string line;  // compared only when result is 1
    std::size_t position;
};

struct LineCase {
    const char* name;
    std::string text;
    std::vector<LineStep> steps;  // one per call, until the position rests on the NUL
};

TEST(ReadSysInfoLine, CutsAtEachLineEndAndSkipsOverlongLines) {
    const std::string x298(298, 'x');
    const std::string x299(299, 'x');
    const std::string x5000(5000, 'x');
    const std::vector<LineCase> cases = {
        {"LF", "ab\ncd", {{1, "ab", 3}, {1, "cd", 5}}},
        {"CR", "ab\rcd", {{1, "ab", 3}, {1, "cd", 5}}},
        {"CR LF yields an empty line",
         "ab\r\ncd\r\n",
         {{1, "ab", 3}, {1, "", 4}, {1, "cd", 7}, {1, "", 8}}},
        {"LF CR yields an empty line too", "ab\n\rcd", {{1, "ab", 3}, {1, "", 4}, {1, "cd", 6}}},
        {"no final line end", "ab", {{1, "ab", 2}}},
        {"empty text", "", {{1, "", 0}}},
        {"line ends only", "\n\r\n", {{1, "", 1}, {1, "", 2}, {1, "", 3}}},
        {"blanks are characters", " \t \n", {{1, " \t ", 4}}},
        {"298 characters are a line", x298 + "\nz", {{1, x298, 299}, {1, "z", 300}}},
        {"299 characters are skipped whole", x299 + "\nz", {{0, "", 300}, {1, "z", 301}}},
        {"299 characters ended by CR", x299 + "\rz", {{0, "", 300}, {1, "z", 301}}},
        {"longer than the buffer", x5000 + "\r\nz", {{0, "", 5001}, {1, "", 5002}, {1, "z", 5003}}},
        {"overlong last line", x299, {{0, "", 299}}},
        {"stops at the first NUL", "ab\0\ncd"s, {{1, "ab", 2}}},
        {"NUL right after a line end", "ab\n\0cd"s, {{1, "ab", 3}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GuardedText text(c.text);
        // The line buffer ends at an inaccessible page: a write past its
        // 300 bytes faults.
        GuardedPages linePages(kLineBufferSize);
        char* line = reinterpret_cast<char*>(linePages.Back(kLineBufferSize));
        std::size_t position = 0;
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            SCOPED_TRACE("call " + std::to_string(step + 1));
            const LineStep& want = c.steps[step];
            std::memset(line, kPattern, kLineBufferSize);
            ASSERT_EQ(ReadSysInfoLine(text.c_str(), line, position), want.result);
            EXPECT_EQ(position, want.position);
            if (want.result == 1) {
                EXPECT_EQ(std::string(line, want.line.size() + 1),
                          want.line + std::string(1, '\0'));
            }
        }
        EXPECT_EQ(text.c_str()[position], '\0') << "text left unread";
    }
}

// ---------------------------------------------------------------------------
// SplitKeyValue

struct SplitCase {
    const char* name;
    std::string line;
    int result;
    std::string key;    // "" when the key is not taken
    std::string value;  // "" when no value is taken
};

TEST(SplitKeyValue, TrimsKeyAndValueAtTheFirstEquals) {
    const std::string key24 = "ABCDEFGHIJKLMNOPQRSTUVWX";
    const std::string value296 = Distinct(296);
    const std::vector<SplitCase> cases = {
        {"plain", "HostName=cam1", 1, "HostName", "cam1"},
        {"blanks around both sides", " HostName \t=\t cam 1 ", 1, "HostName", "cam 1"},
        {"later equals belong to the value", "HostName=a=b", 1, "HostName", "a=b"},
        {"value of equals only", "K==", 1, "K", "="},
        {"empty value is a value", "HostName=", 1, "HostName", ""},
        {"blank value is not", "HostName= \t ", 0, "HostName", ""},
        {"empty key", "=x", 1, "", "x"},
        {"blank key", "   =x", 1, "", "x"},
        {"empty key and value", "=", 1, "", ""},
        {"no equals", "HostName cam1", 0, "", ""},
        {"empty line", "", 0, "", ""},
        {"24-character key", key24 + "=v", 1, key24, "v"},
        {"25-character key", key24 + "Y=v", 1, "", "v"},
        {"24 characters after trimming", " \t" + key24 + "\t =v", 1, key24, "v"},
        {"inner blanks stay in the key", "Host Name=v", 1, "Host Name", "v"},
        {"hash and bracket are ordinary", "#[Key]=v", 1, "#[Key]", "v"},
        {"only space and tab are trimmed", "K=\v\fa\xA0", 1, "K", "\v\fa\xA0"},
        {"8-bit bytes are ordinary", "K\xE9=caf\xC3\xA9", 1, "K\xE9", "caf\xC3\xA9"},
        {"longest value of a usable line", "K=" + value296, 1, "K", value296},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GuardedText line(c.line);
        SysInfoPair pair;
        std::memset(&pair, 0, sizeof pair);
        ASSERT_EQ(SplitKeyValue(line.c_str(), pair), c.result);
        SysInfoPair want;
        std::memset(&want, 0, sizeof want);
        std::memcpy(want.key, c.key.data(), c.key.size());
        std::memcpy(want.value, c.value.data(), c.value.size());
        EXPECT_EQ(std::string(pair.key, sizeof pair.key), std::string(want.key, sizeof want.key));
        EXPECT_EQ(std::string(pair.value, sizeof pair.value),
                  std::string(want.value, sizeof want.value));
    }
}

// ---------------------------------------------------------------------------
// TrimCopy

struct TrimCase {
    const char* name;
    std::string source;
    std::size_t begin;
    std::size_t end;  // one past the last character of the range
    std::size_t bound;
    int result;
    std::string copied;
};

TEST(TrimCopy, CopiesTheTrimmedRangeWhenShorterThanTheBound) {
    const std::string a18 = Distinct(18);
    const std::string a24 = Distinct(24);
    const std::vector<TrimCase> cases = {
        {"whole source", "abc", 0, 3, 25, 1, "abc"},
        {"leading and trailing blanks dropped", " \t abc \t ", 0, 9, 25, 1, "abc"},
        {"inner blanks stay", "\ta b\t", 0, 5, 25, 1, "a b"},
        {"part of a line", "HostName=cam1", 9, 13, 300, 1, "cam1"},
        {"key part of a line", "HostName=cam1", 0, 8, 25, 1, "HostName"},
        {"range inside the source", "abcdef", 1, 3, 25, 1, "bc"},
        {"empty range", "abc", 1, 1, 25, 1, ""},
        {"empty range at the end", "abc", 3, 3, 25, 1, ""},
        {"blanks only", " \t ", 0, 3, 25, 0, ""},
        {"blanks only inside the range", "x \t y", 1, 4, 25, 0, ""},
        {"other control bytes stay", "\r\na\v", 0, 4, 25, 1, "\r\na\v"},
        {"one less than the bound", a24, 0, 24, 25, 1, a24},
        {"as long as the bound", a24 + "z", 0, 25, 25, 0, ""},
        {"longer than the bound", a24 + "zz", 0, 26, 25, 0, ""},
        {"trimmed below the bound", "  " + a24 + "  ", 0, 28, 25, 1, a24},
        {"piece bound: 18 characters", a18, 0, 18, 19, 1, a18},
        {"piece bound: 19 characters", a18 + "z", 0, 19, 19, 0, ""},
        {"piece bound: 20 with blanks", " " + a18 + " ", 0, 20, 19, 1, a18},
    };
    // The destination is all zero as the contract asks; a second run over
    // the pattern shows exactly which bytes are written: the copied ones.
    constexpr std::size_t kDestSize = 320;
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GuardedText source(c.source);
        for (const unsigned char fill : {static_cast<unsigned char>(0), kPattern}) {
            SCOPED_TRACE(fill == 0 ? "zero destination" : "pattern destination");
            std::string dest(kDestSize, static_cast<char>(fill));
            EXPECT_EQ(TrimCopy(source.c_str(), c.begin, c.end, dest.data(), c.bound), c.result);
            std::string want(kDestSize, static_cast<char>(fill));
            want.replace(0, c.copied.size(), c.copied);
            EXPECT_EQ(Escaped(dest), Escaped(want));
        }
    }
}

// ---------------------------------------------------------------------------
// The same rules through Nimbrel_ParseSysInfo.

struct ParseCase {
    const char* name;
    std::string text;
    Change change;
};

void RunParseCases(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": \"" + Escaped(c.text.substr(0, 120)) + "\"");
        ExpectParse(c.text, c.change);
    }
}

const Change kNothing = [](SysInfoRecord&) {};

TEST(ParseLines, EveryLineEndSeparatesLines) {
    const auto hostAndHall = [](SysInfoRecord& r) {
        SetModel(r, "QB8169");
        SetHostName(r, "cam1");
        SetLocation(r, 0, "Hall");
    };
    RunParseCases({
        {"LF", "Model=QB8169\nHostName=cam1\nLocation=Hall", hostAndHall},
        {"CR", "Model=QB8169\rHostName=cam1\rLocation=Hall", hostAndHall},
        {"CR LF", "Model=QB8169\r\nHostName=cam1\r\nLocation=Hall", hostAndHall},
        {"final CR LF", "Model=QB8169\r\nHostName=cam1\r\nLocation=Hall\r\n", hostAndHall},
        {"final LF", "Model=QB8169\nHostName=cam1\nLocation=Hall\n", hostAndHall},
        {"mixed, with empty lines", "\n\rModel=QB8169\n\n\r\rHostName=cam1\r\n\n\rLocation=Hall\r",
         hostAndHall},
        {"Model last", "HostName=cam1\r\nLocation=Hall\r\nModel=QB8169", hostAndHall},
        {"without a Model line Location is not taken", "HostName=cam1\r\nLocation=Hall",
         [](SysInfoRecord& r) { SetHostName(r, "cam1"); }},
    });
}

TEST(ParseLines, LongestUsableLineIs298Characters) {
    const std::string host289 = Distinct(289);                 // "HostName=" + 289 = 298
    const std::string access283 = Distinct(283, 7);            // "RTSPAccessName=" + 283 = 298
    const std::string blanks = "abc" + std::string(286, ' ');  // trailing blanks of a 298-line
    RunParseCases({
        {"298 used", "HostName=" + host289,
         [&](SysInfoRecord& r) { SetHostName(r, host289.substr(0, 32)); }},
        {"298 used, CR LF after", "HostName=" + host289 + "\r\nEvent=5",
         [&](SysInfoRecord& r) {
             SetHostName(r, host289.substr(0, 32));
             r.Event = 5;
         }},
        {"299 skipped, the next line read", "HostName=first\nHostName=" + host289 + "x\nEvent=5",
         [](SysInfoRecord& r) {
             SetHostName(r, "first");
             r.Event = 5;
         }},
        {"299 skipped as the last line", "HostName=first\rHostName=" + host289 + "x",
         [](SysInfoRecord& r) { SetHostName(r, "first"); }},
        {"access name of a 298 line", "RTSPAccessName=" + access283,
         [&](SysInfoRecord& r) { SetAccessName(r, access283.substr(0, 256)); }},
        {"access name of a 299 line", "RTSPAccessName=" + access283 + "x", kNothing},
        {"trailing blanks count towards the length, then are trimmed", "HostName=" + blanks,
         [](SysInfoRecord& r) { SetHostName(r, "abc"); }},
        {"one blank more is too long", "HostName=" + blanks + " ", kNothing},
    });
}

TEST(ParseLines, KeysAndValuesAreTrimmedAndSplitAtTheFirstEquals) {
    RunParseCases({
        {"blanks around key and value", " HostName \t=\t cam 1 ",
         [](SysInfoRecord& r) { SetHostName(r, "cam 1"); }},
        {"equals in the value", "HostName=a=b", [](SysInfoRecord& r) { SetHostName(r, "a=b"); }},
        {"empty value erases",
         "HostName=cam1\nHostName=", [](SysInfoRecord& r) { SetHostName(r, ""); }},
        {"blank value is ignored", "HostName=cam1\nHostName=   \nHostName=\t",
         [](SysInfoRecord& r) { SetHostName(r, "cam1"); }},
        {"8-bit bytes are kept", "HostName=caf\xC3\xA9\xFF",
         [](SysInfoRecord& r) { SetHostName(r, "caf\xC3\xA9\xFF"); }},
        {"non-breaking space is not a blank", "HostName=\xA0x\xA0",
         [](SysInfoRecord& r) { SetHostName(r, "\xA0x\xA0"); }},
    });
}

TEST(ParseLines, UnusableLinesHaveNoEffect) {
    RunParseCases({
        {"empty key", "=x", kNothing},
        {"blank key", "   =x\n\t=x", kNothing},
        {"no equals", "HostName cam1", kNothing},
        {"blank lines", " \n\t\n \t \r\n", kNothing},
        {"comment-looking key", "#HostName=x\n[HostName]=x", kNothing},
        {"case counts", "hostname=x\nHOSTNAME=x", kNothing},
        {"24-character key beginning with a key", "HostNameHostNameHostName=x", kNothing},
        {"25-character key beginning with a key", "HostNameHostNameHostNameH=x", kNothing},
        {"usable lines around unusable ones", "=x\nEvent=4\nno equals\n   =y",
         [](SysInfoRecord& r) { r.Event = 4; }},
    });
}

TEST(ParseLines, NothingBehindTheFirstNulIsRead) {
    RunParseCases({
        {"NUL first", "\0HostName=x"s, kNothing},
        {"NUL after a line end", "HostName=a\n\0HostName=b\nEvent=3"s,
         [](SysInfoRecord& r) { SetHostName(r, "a"); }},
        {"NUL inside a value", "HostName=ab\0cd\nEvent=3"s,
         [](SysInfoRecord& r) { SetHostName(r, "ab"); }},
        {"NUL hides a later Model line", "Location=Hall\0\nModel=QB8169"s, kNothing},
    });
}

}  // namespace
