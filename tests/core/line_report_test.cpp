// SPDX-License-Identifier: MIT
// The line report: every reason on a small text, and over the differential
// generator's texts the record the report's walk fills is byte for byte the
// record Nimbrel_ParseSysInfo fills, with every line reported once.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/nimbrel_core.hpp"
#include "differential/generators.hpp"
#include "nimbrel.h"

namespace {

namespace core = nimbrel::core;
namespace data = nimbrel::data;
using nimbrel::data::Reason;
using nimbrel::data::Verdict;

constexpr unsigned kSeed = 20261230;
constexpr int kTexts = 4000;

// A line report with its views turned into strings, so it outlives the walk.
struct Line {
    std::size_t number;
    std::size_t offset;
    std::size_t length;
    std::string key;
    std::optional<std::size_t> keyRow;
    Verdict verdict;
    Reason reason;
    std::int32_t channel;
    std::int32_t preset;
    std::int32_t channelCount;
    std::size_t modelLine;
    std::vector<std::pair<std::string, data::PieceProblem>> dropped;
    std::size_t piecesUsed;
    std::string storedModel;
};

struct Explained {
    core::TextReport text;
    std::vector<Line> lines;
};

void Collect(const core::LineReport& line, void* context) {
    auto* lines = static_cast<std::vector<Line>*>(context);
    Line copy{line.number,     line.offset,
              line.length,     std::string(line.key),
              line.keyRow,     line.verdict,
              line.reason,     line.channel,
              line.preset,     line.channelCount,
              line.modelLine,  {},
              line.piecesUsed, std::string(line.storedModel)};
    for (const core::DroppedPiece& piece : line.dropped) {
        copy.dropped.emplace_back(std::string(piece.text), piece.problem);
    }
    lines->push_back(std::move(copy));
}

Explained Explain(const std::string& text, SysInfoRecord& record) {
    Explained out;
    out.text = core::ExplainSysInfo(text.c_str(), &record, Collect, &out.lines);
    return out;
}

Explained Explain(const std::string& text) {
    SysInfoRecord record{};
    return Explain(text, record);
}

struct ReasonCase {
    const char* name;
    std::string text;
    std::size_t line;  // the line the case is about, 1-based
    Verdict verdict;
    Reason reason;
    const char* key;
};

TEST(LineReport, GivesEachLineItsVerdictAndReason) {
    const std::string longKey(25, 'K');
    const ReasonCase cases[] = {
        {"used", "HostName=cam1", 1, Verdict::Used, Reason::None, "HostName"},
        {"empty value is a value", "HostName=", 1, Verdict::Used, Reason::None, "HostName"},
        {"trimmed key", " HostName \t= cam 1 ", 1, Verdict::Used, Reason::None, "HostName"},
        {"empty line of CR LF", "HostName=a\r\nLocation=b", 2, Verdict::Empty, Reason::None, ""},
        {"no equals", "HostName cam1", 1, Verdict::NotUsed, Reason::NoEquals, ""},
        {"299 characters", "HostName=" + std::string(290, 'a'), 1, Verdict::NotUsed,
         Reason::LineTooLong, "HostName"},
        // Read, not skipped: the value is then cut to HostName's 32.
        {"298 characters", "HostName=" + std::string(289, 'a'), 1, Verdict::Changed,
         Reason::TextCut, "HostName"},
        {"298 characters, trailing blanks",
         "HostName=" + std::string(32, 'a') + std::string(257, ' '), 1, Verdict::Used, Reason::None,
         "HostName"},
        {"empty key", "=x", 1, Verdict::NotUsed, Reason::KeyUnusable, ""},
        {"blank key", " \t=x", 1, Verdict::NotUsed, Reason::KeyUnusable, ""},
        {"25-character key", longKey + "=x", 1, Verdict::NotUsed, Reason::KeyUnusable,
         longKey.c_str()},
        {"lower-case key", "model=KM5475", 1, Verdict::NotUsed, Reason::UnknownKey, "model"},
        {"Model with a digit", "Model1=KM5475", 1, Verdict::NotUsed, Reason::UnknownKey, "Model1"},
        {"begins a name, wrong form", "HostNameX=a", 1, Verdict::NotUsed, Reason::FormNotAllowed,
         "HostNameX"},
        {"bare key on four channels", "Model=KM5475\nLocation=Hall", 2, Verdict::NotUsed,
         Reason::FormNotAllowed, "Location"},
        {"no Model line", "Location=Hall", 1, Verdict::NotUsed, Reason::FormNotAllowed, "Location"},
        {"blank value", "HostName=   ", 1, Verdict::NotUsed, Reason::BlankValue, "HostName"},
        {"integer with junk", "RTSPPort=554x", 1, Verdict::NotUsed, Reason::ValueNotConverted,
         "RTSPPort"},
        {"five-digit version", "CapVersion=12345", 1, Verdict::NotUsed, Reason::ValueNotConverted,
         "CapVersion"},
        {"Model too long", "Model=" + std::string(41, 'M'), 1, Verdict::NotUsed,
         Reason::ModelTooLong, "Model"},
        {"Model of 40", "Model=" + std::string(40, 'M'), 1, Verdict::Used, Reason::None, "Model"},
        // What the record holds differs from what the text says.
        {"rewritten Model", "Model=KM5075-4G-VS04", 1, Verdict::Changed, Reason::ModelRewritten,
         "Model"},
        {"rewritten Model of 34 behind the prefix", "Model=KM5075-4G" + std::string(34, 'x'), 1,
         Verdict::Changed, Reason::ModelRewritten, "Model"},
        {"long rewritten Model", "Model=KM5075-4G" + std::string(40, 'x'), 1, Verdict::Changed,
         Reason::ModelRewrittenAndCut, "Model"},
        {"prefix in another case", "Model=km5075-4g-VS04", 1, Verdict::Used, Reason::None, "Model"},
        {"text of 32", "HostName=" + std::string(32, 'h'), 1, Verdict::Used, Reason::None,
         "HostName"},
        {"text of 33", "HostName=" + std::string(33, 'h'), 1, Verdict::Changed, Reason::TextCut,
         "HostName"},
        {"access name of 257", "RTSPAccessName=" + std::string(257, 'a'), 1, Verdict::Changed,
         Reason::TextCut, "RTSPAccessName"},
        {"number at the limit", "CameraNumber=2147483647", 1, Verdict::Used, Reason::None,
         "CameraNumber"},
        {"number above the limit", "CameraNumber=2147483648", 1, Verdict::Changed,
         Reason::NumberStopped, "CameraNumber"},
        {"leading zeros", "CameraNumber=0000000000002147483647", 1, Verdict::Used, Reason::None,
         "CameraNumber"},
        {"unknown token", "VideoCodec=JPEG,XYZ", 1, Verdict::UsedInPart, Reason::None,
         "VideoCodec"},
        {"no token", "VideoCodec=MP4V;JPEG", 1, Verdict::NotUsed, Reason::NoTokenUsed,
         "VideoCodec"},
        {"empty token list", "VideoCodec=", 1, Verdict::NotUsed, Reason::NoTokenUsed, "VideoCodec"},
        {"known tokens", "VideoCodec= JPEG , H263", 1, Verdict::Used, Reason::None, "VideoCodec"},
        {"a comma at the end", "VideoCodec= JPEG , H263 ,", 1, Verdict::UsedInPart, Reason::None,
         "VideoCodec"},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Explained out = Explain(c.text);
        ASSERT_GE(out.lines.size(), c.line);
        const Line& line = out.lines[c.line - 1];
        EXPECT_EQ(line.number, c.line);
        EXPECT_EQ(line.verdict, c.verdict);
        EXPECT_EQ(line.reason, c.reason);
        EXPECT_EQ(line.key, c.key);
    }
}

TEST(LineReport, FormNotAllowedNamesTheCountAndItsModelLine) {
    const Explained out = Explain("Location=Hall\nHostName=a\nModel=KM5475\nLocation0=Door\n");
    ASSERT_EQ(out.lines.size(), 4U);
    EXPECT_EQ(out.text.channelCount, 4);
    EXPECT_EQ(out.text.modelLine, 3U);
    EXPECT_EQ(out.lines[0].reason, Reason::FormNotAllowed);
    EXPECT_EQ(out.lines[0].channelCount, 4);
    EXPECT_EQ(out.lines[0].modelLine, 3U);
    EXPECT_EQ(out.lines[3].verdict, Verdict::Used);
    EXPECT_EQ(out.lines[2].keyRow, std::optional<std::size_t>(0));

    const Explained none = Explain("Location=Hall");
    EXPECT_EQ(none.lines[0].channelCount, 0);
    EXPECT_EQ(none.lines[0].modelLine, 0U);
}

TEST(LineReport, NamesTheChannelAndPresetAKeyNames) {
    const Explained out = Explain("Model=KM5475\nPresetA-3=x\nPTZEnabled9=1\n");
    ASSERT_EQ(out.lines.size(), 3U);
    EXPECT_EQ(out.lines[1].verdict, Verdict::Used);
    EXPECT_EQ(out.lines[1].channel, 10);
    EXPECT_EQ(out.lines[1].preset, 3);
    EXPECT_EQ(out.lines[1].keyRow, std::optional<std::size_t>(7));
    EXPECT_EQ(out.lines[2].channel, 9);
}

TEST(LineReport, UsedInPartListsTheDroppedPieces) {
    using data::PieceProblem;
    const std::string tooLong(21, 'J');
    const Explained out = Explain("VideoCodec=JPEG,XYZ,,  ," + tooLong +
                                  ", ABCDEFGHIJKLMNOPQRS ,ABCDEFGHIJKLMNOPQRS,mp4v,H263");
    ASSERT_EQ(out.lines.size(), 1U);
    const Line& line = out.lines[0];
    EXPECT_EQ(line.verdict, Verdict::UsedInPart);
    EXPECT_EQ(line.piecesUsed, 2U);
    const std::vector<std::pair<std::string, PieceProblem>> dropped = {
        {"XYZ", PieceProblem::UnknownToken},
        {"", PieceProblem::EmptyPiece},
        {"", PieceProblem::BlanksOnly},
        {tooLong, PieceProblem::TooLongWithBlanks},
        // 19 characters once trimmed, 21 with the blanks beside them.
        {"ABCDEFGHIJKLMNOPQRS", PieceProblem::TooLongWithBlanks},
        {"ABCDEFGHIJKLMNOPQRS", PieceProblem::TooLong},
        {"mp4v", PieceProblem::UnknownToken}};
    EXPECT_EQ(line.dropped, dropped);
}

// A Model line that stores says what it stored: the rewritten model too.
TEST(LineReport, ModelLinesSayTheModelAsStored) {
    const Explained out = Explain("Model=KM5075-4G-VS04\nModel=QB2169-NV01\nModel=KM5075-4G" +
                                  std::string(40, 'x') + "\nModel=" + std::string(41, 'M'));
    ASSERT_EQ(out.lines.size(), 4U);
    EXPECT_EQ(out.lines[0].storedModel, "KM5475-VS04");
    EXPECT_EQ(out.lines[1].storedModel, "QB2169-NV01");
    EXPECT_EQ(out.lines[2].storedModel, "KM5475" + std::string(34, 'x'));
    EXPECT_EQ(out.lines[3].storedModel, "");
}

TEST(LineReport, LinesCoverTheTextUpToItsNul) {
    const std::string text("HostName=a\r\n\nLocation\0Model=KM5475", 34);
    const Explained out = Explain(text);
    EXPECT_EQ(out.text.textLength, 21U);
    ASSERT_EQ(out.lines.size(), 4U);
    EXPECT_EQ(out.lines[0].offset, 0U);
    EXPECT_EQ(out.lines[0].length, 10U);
    EXPECT_EQ(out.lines[1].verdict, Verdict::Empty);
    EXPECT_EQ(out.lines[2].verdict, Verdict::Empty);
    EXPECT_EQ(out.lines[3].offset, 13U);
    EXPECT_EQ(out.lines[3].reason, Reason::NoEquals);
    EXPECT_EQ(out.text.modelLine, 0U);  // behind the NUL: never read
    EXPECT_TRUE(Explain("").lines.empty());
}

// Over generated texts: the same record as the parse, whatever the fill,
// and the lines in order, back to back, each holding no line end.
TEST(LineReport, FillsTheRecordTheParseFills) {
    std::mt19937 random(kSeed);
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = differential::DeviceText(random);
        for (const int fill : {0x00, 0xA5}) {
            SysInfoRecord parsed;
            SysInfoRecord explained;
            std::memset(&parsed, fill, sizeof parsed);
            std::memset(&explained, fill, sizeof explained);
            ASSERT_EQ(Nimbrel_ParseSysInfo(text.c_str(), &parsed), NIMBREL_OK);
            const Explained out = Explain(text, explained);
            ASSERT_EQ(std::memcmp(&parsed, &explained, sizeof parsed), 0) << text;

            const std::size_t length = std::strlen(text.c_str());
            ASSERT_EQ(out.text.textLength, length);
            std::size_t offset = 0;
            for (std::size_t n = 0; n < out.lines.size(); ++n) {
                const Line& line = out.lines[n];
                ASSERT_EQ(line.number, n + 1);
                ASSERT_EQ(line.offset, offset);
                ASSERT_LE(line.offset + line.length, length);
                const std::string raw = text.substr(line.offset, line.length);
                ASSERT_EQ(raw.find_first_of("\r\n"), std::string::npos);
                EXPECT_EQ(line.verdict == Verdict::Empty, line.length == 0);
                const bool plain = line.verdict == Verdict::Empty ||
                                   line.verdict == Verdict::Used ||
                                   line.verdict == Verdict::UsedInPart;
                EXPECT_EQ(line.reason == Reason::None, plain);
                EXPECT_EQ(!line.dropped.empty(), line.verdict == Verdict::UsedInPart ||
                                                     line.reason == Reason::NoTokenUsed);
                EXPECT_EQ(line.verdict == Verdict::UsedInPart,
                          !line.dropped.empty() && line.piecesUsed > 0);
                offset = line.offset + line.length + 1;
            }
            ASSERT_GE(offset, length);
        }
    }
}

}  // namespace
