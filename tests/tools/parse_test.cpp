// SPDX-License-Identifier: MIT
// nimbrel parse: the record of each example device in both forms, and the
// fixtures that show where a printer of the record can go wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "escape.hpp"
#include "nimbrel.h"
#include "record_fields.hpp"
#include "tool_runner.hpp"

namespace tool_test {
namespace {

using json = nlohmann::ordered_json;  // keeps the order the tool wrote

struct ExpectedChannel {
    int channel;
    std::optional<std::string> location;
    std::optional<int> ptzEnabled;
    std::vector<std::pair<int, std::string>> presets;
};

struct ExpectedTokens {
    int value;
    std::vector<std::string> tokens;
    unsigned otherBits = 0;
};

// The example devices; the tool's text form of each is pinned in
// tests/tools/expected/, its JSON form is held against the library's record.
const char* const kExamples[] = {"camera", "speed-dome", "video-server"};

// The keys of the device object, from the tool's field list: the record's
// fields in record order, channelCount behind Model, the per-channel
// fields inside channels, and the tool's two keys at the end.
std::vector<std::string> DeviceKeys() {
    std::vector<std::string> keys;
    for (const nimbrel::tool::SysInfoField& field : nimbrel::tool::SysInfoFields()) {
        if (field.scope == nimbrel::tool::FieldScope::kDevice) {
            keys.emplace_back(field.name);
            if (field.name == "Model") {
                keys.emplace_back("channelCount");
            }
        } else if (keys.back() != "channels") {
            keys.emplace_back("channels");
        }
    }
    keys.emplace_back("textEncoding");
    keys.emplace_back("rawBytes");
    return keys;
}

// All 16 channels, every field present: the entries given, "" and null
// for the others.
json ChannelsJson(const std::vector<ExpectedChannel>& given) {
    json channels = json::array();
    for (int c = 0; c < NIMBREL_CHANNELS; ++c) {
        json presets = json::array();
        for (int p = 0; p < NIMBREL_PRESET_SLOTS; ++p) {
            presets.push_back("");
        }
        json channel{
            {"channel", c}, {"Location", ""}, {"PTZEnabled", nullptr}, {"Preset", presets}};
        for (const ExpectedChannel& e : given) {
            if (e.channel == c) {
                channel["Location"] = e.location.value_or("");
                channel["PTZEnabled"] = e.ptzEnabled ? json(*e.ptzEnabled) : json(nullptr);
                for (const auto& [slot, name] : e.presets) {
                    channel["Preset"][static_cast<std::size_t>(slot)] = name;
                }
            }
        }
        channels.push_back(channel);
    }
    return channels;
}

// The text form's lines from RTSPPort on, for a text that gave none of
// those fields.
const std::string kDefaultsTail =
    "RTSPPort               0\n"
    "CameraNumber           1\n"
    "UartNumber             0\n"
    "DINumber               0\n"
    "DONumber               0\n"
    "MotionDetectionMethod  1\n"
    "VideoCodec             none\n"
    "AudioCodec             none\n"
    "StreamingProtocol      none\n";

// kDefaultsTail with lines inserted before MotionDetectionMethod.
std::string ReplaceDefaultsTail(const std::string& lines) {
    std::string tail = kDefaultsTail;
    tail.insert(tail.find("MotionDetectionMethod"), lines);
    return tail;
}

std::vector<std::string> Keys(const json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

void ExpectTokens(const json& set, const ExpectedTokens& expected, const char* field) {
    SCOPED_TRACE(field);
    EXPECT_EQ(Keys(set), (std::vector<std::string>{"value", "tokens", "otherBits"}));
    EXPECT_EQ(set.at("value").get<int>(), expected.value);
    EXPECT_EQ(set.at("tokens").get<std::vector<std::string>>(), expected.tokens);
    EXPECT_EQ(set.at("otherBits").get<unsigned>(), expected.otherBits);
}

// An integer field as JSON shows it: null for the -1 of a field whose -1
// means "not given", CapVersion split in two, token sets by value.
json IntegerJson(const nimbrel::tool::SysInfoField& field, std::int32_t value) {
    using nimbrel::tool::FieldKind;
    if ((field.kind == FieldKind::kUnsetInteger || field.kind == FieldKind::kVersion) &&
        value == -1) {
        return nullptr;
    }
    if (field.kind == FieldKind::kVersion) {
        return json{{"value", value}, {"major", value / 65536}, {"minor", value % 65536}};
    }
    return value;
}

// The device object against the record the library fills from the same
// text: every field of the tool's field list, every channel and slot.
void ExpectJsonOfRecord(const json& j, const SysInfoRecord& record) {
    using nimbrel::tool::FieldKind;
    using nimbrel::tool::FieldScope;
    EXPECT_EQ(Keys(j), DeviceKeys());
    for (const nimbrel::tool::SysInfoField& field : nimbrel::tool::SysInfoFields()) {
        const std::string name(field.name);
        SCOPED_TRACE(name);
        for (int c = 0; c < NIMBREL_CHANNELS; ++c) {
            const json& channel = j.at("channels").at(static_cast<std::size_t>(c));
            EXPECT_EQ(channel.at("channel"), c);
            const json& value = field.scope == FieldScope::kDevice ? j.at(name) : channel.at(name);
            if (field.scope == FieldScope::kPreset) {
                ASSERT_EQ(value.size(), static_cast<std::size_t>(NIMBREL_PRESET_SLOTS));
                for (int p = 0; p < NIMBREL_PRESET_SLOTS; ++p) {
                    EXPECT_EQ(value.at(static_cast<std::size_t>(p)),
                              std::string(field.text(record, c, p)));
                }
            } else if (field.kind == FieldKind::kText) {
                EXPECT_EQ(value, std::string(field.text(record, c, 0)));
            } else if (field.kind == FieldKind::kTokenSet) {
                EXPECT_EQ(value.at("value"), field.integer(record, c));
            } else {
                EXPECT_EQ(value, IntegerJson(field, field.integer(record, c)));
            }
            if (field.scope == FieldScope::kDevice) {
                break;
            }
        }
    }
    const std::string model(nimbrel::tool::FieldText(record.Model));
    EXPECT_EQ(j.at("channelCount"), model.empty()
                                        ? json(nullptr)
                                        : json(nimbrel::core::ChannelCountOfModel(model.c_str())));
    EXPECT_TRUE(j.at("textEncoding").is_null());
}

// The record Nimbrel_ParseSysInfo fills from text.
std::unique_ptr<SysInfoRecord> LibraryRecord(const std::string& text) {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), 0, sizeof(SysInfoRecord));
    Nimbrel_ParseSysInfo(text.c_str(), record.get());
    return record;
}

// Runs a successful command: status 0 and nothing on standard error.
std::string Succeed(const std::vector<std::string>& args, const RunOptions& options = {}) {
    const ToolRun run = RunTool(args, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
}

json ParseJsonOf(const std::string& text) {
    ScratchFile file(text);
    const std::string out = Succeed({"parse", "--json", file.path()});
    // One JSON document and a final newline.
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    return json::parse(out);
}

std::string ParseTextOf(const std::string& text) {
    ScratchFile file(text);
    return Succeed({"parse", file.path()});
}

class ToolParseExample : public ::testing::TestWithParam<const char*> {};

// The text form matches the checked-in file byte for byte, whether the
// text comes from a file, from "-" or from standard input by default.
TEST_P(ToolParseExample, TextFormMatchesExpectedFile) {
    const std::string device = GetParam();
    const std::string path = ExamplePath(device);
    const std::string expected = ReadFile(ExpectedPath(device + ".parse.txt"));
    const std::string text = ReadFile(path);

    EXPECT_EQ(Succeed({"parse", path}), expected);
    EXPECT_EQ(Succeed({"parse", "-"}, RunOptions{text}), expected);
    EXPECT_EQ(Succeed({"parse"}, RunOptions{text}), expected);
}

TEST_P(ToolParseExample, JsonFormHoldsEveryField) {
    const std::string device = GetParam();
    const std::string out = Succeed({"parse", "--json", ExamplePath(device)});
    ExpectJsonOfRecord(json::parse(out), *LibraryRecord(ReadFile(ExamplePath(device))));
    EXPECT_TRUE(json::parse(out).at("rawBytes").empty());

    // The same document from standard input.
    EXPECT_EQ(Succeed({"parse", "--json", "-"}, RunOptions{ReadFile(ExamplePath(device))}), out);
}

INSTANTIATE_TEST_SUITE_P(Examples, ToolParseExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

// An empty text gives the parser's defaults: the unset markers are left
// out of the text form and are null in JSON; counts read 0.
TEST(ToolParse, EmptyTextShowsOnlyTheDefaults) {
    ScratchFile file("");
    for (const char* flag : {"--json", "--"}) {
        // Nothing was used: a warning says so and points to check.
        const ToolRun run = RunTool({"parse", flag, file.path()});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err,
                  "nimbrel: warning: no line of the text is used: the record holds only its "
                  "defaults, not values of the device (see: nimbrel check " +
                      file.path() + ")\n");
    }
    EXPECT_EQ(RunTool({"parse", file.path()}).out, kDefaultsTail);

    const json j = json::parse(RunTool({"parse", "--json", file.path()}).out);
    ExpectJsonOfRecord(j, *LibraryRecord(""));
    EXPECT_TRUE(j.at("Model") == "" && j.at("channelCount").is_null() && j.at("Event").is_null() &&
                j.at("CapVersion").is_null() && j.at("CameraNumber") == 1);
}

// 0 is a value the text gave, unlike -1: CapVersion "" and Event 0 and a
// PTZEnabled of 0 are all shown.
TEST(ToolParse, ZeroValuesAreShownAsGiven) {
    const std::string text = "Model=QB2169-X\nCapVersion=\nEvent=0\nPTZEnabled=0\n";
    EXPECT_EQ(
        ParseTextOf(text),
        "Model                  QB2169-X\n"
        "Channel count          1\n"
        "Channel 0\n"
        "  PTZEnabled           0\n" +
            ReplaceDefaultsTail("CapVersion             0000 (0.0)\nEvent                  0\n"));
    const json j = ParseJsonOf(text);
    EXPECT_EQ(j.at("CapVersion"), (json{{"value", 0}, {"major", 0}, {"minor", 0}}));
    EXPECT_EQ(j.at("Event"), 0);
    EXPECT_EQ(j.at("channels"), ChannelsJson({{0, std::nullopt, 0, {}}}));
}

// A preset slot holds 32 bytes and no terminator when full; the slot
// behind it follows directly in the record.  Reading up to a NUL would run
// into "Next" and further.
TEST(ToolParse, FullPresetSlotIsReadAsThirtyTwoBytes) {
    const std::string full(32, 'P');
    const std::string text = "Model=QB2169-X\nPreset0=" + full + "\nPreset1=Next\nPreset2=" + full +
                             "TAIL\nPreset9=Last\n";
    EXPECT_EQ(ParseTextOf(text),
              "Model                  QB2169-X\n"
              "Channel count          1\n"
              "Channel 0\n"
              "  Preset 0             " +
                  full +
                  "\n"
                  "  Preset 1             Next\n"
                  "  Preset 2             " +
                  full +
                  "\n"
                  "  Preset 9             Last\n" +
                  kDefaultsTail);
    EXPECT_EQ(
        ParseJsonOf(text).at("channels"),
        ChannelsJson(
            {{0, std::nullopt, std::nullopt, {{0, full}, {1, "Next"}, {2, full}, {9, "Last"}}}}));
}

// Texts are shown as the record holds them: cut at their copy length.
TEST(ToolParse, LongTextsAreShownAsStored) {
    const std::string text = "Model=QB2169-X\nHostName=" + std::string(40, 'h') +
                             "\nLocation=" + std::string(33, 'l') +
                             "\nRTSPAccessName=" + std::string(270, 'a') + "\n";
    const json j = ParseJsonOf(text);
    EXPECT_EQ(j.at("HostName"), std::string(32, 'h'));
    EXPECT_EQ(j.at("channels").at(0).at("Location"), std::string(32, 'l'));
    EXPECT_EQ(j.at("RTSPAccessName"), std::string(256, 'a'));
}

struct ChannelCountCase {
    const char* name;
    std::string modelLines;
    int parserCount;                  // the count the parser worked with
    std::optional<int> channelCount;  // the count the tool shows
    const char* storedModel;
};

void PrintTo(const ChannelCountCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolParseChannelCount : public ::testing::TestWithParam<ChannelCountCase> {};

// The count the tool shows is the one the parser used: with count 1 the
// bare "Location" key is taken, with 2 or more "Location1", with 0 none.
TEST_P(ToolParseChannelCount, MatchesTheKeysTheParserTook) {
    const ChannelCountCase& c = GetParam();
    // HostName is used whatever the count, so no warning is due.
    const std::string text = c.modelLines + "HostName=h\nLocation=bare\nLocation1=indexed\n";
    const json j = ParseJsonOf(text);
    EXPECT_EQ(j.at("Model"), c.storedModel);

    if (c.channelCount) {
        EXPECT_EQ(j.at("channelCount"), *c.channelCount);
    } else {
        EXPECT_TRUE(j.at("channelCount").is_null());
    }
    std::vector<ExpectedChannel> channels;
    if (c.parserCount == 1) {
        channels.push_back({0, "bare", std::nullopt, {}});
    } else if (c.parserCount >= 2) {
        channels.push_back({1, "indexed", std::nullopt, {}});
    }
    EXPECT_EQ(j.at("channels"), ChannelsJson(channels));

    const std::string out = ParseTextOf(text);
    const std::string line =
        c.channelCount ? "Channel count          " + std::to_string(*c.channelCount) + "\n" : "";
    EXPECT_EQ(out.find("Channel count") == std::string::npos, !c.channelCount) << out;
    if (c.channelCount) {
        EXPECT_NE(out.find(line), std::string::npos) << out;
    }
}

const ChannelCountCase kChannelCounts[] = {
    {"FourChannels", "Model=KM5475-X\n", 4, 4, "KM5475-X"},
    {"DigitZero", "Model=KM9072-X\n", 0, 0, "KM9072-X"},  // no per-channel key at all
    {"LowerCaseHex", "Model=ABCf-1\n", 15, 15, "ABCf-1"},
    {"NotAHexDigit", "Model=ABCG-1\n", 1, 1, "ABCG-1"},
    {"NoFourthCharacter", "Model=AB\n", 1, 1, "AB"},
    {"SpecialPrefix", "Model=QB5075-1GWX\n", 1, 1, "KM8175WX"},
    {"LastModelWins", "Model=KM5475-X\nModel=QB2169-X\n", 1, 1, "QB2169-X"},
    // A refused second model keeps the first, and its count.
    {"TooLongModelKeepsFirst", "Model=KM5475-X\nModel=QB2169-" + std::string(35, 'x') + "\n", 4, 4,
     "KM5475-X"},
    // An empty Model does not tell a missing line (count 0) from an
    // empty or refused one (count 1): no count is shown.
    {"NoModelLine", "", 0, std::nullopt, ""},
    {"EmptyModel", "Model=\n", 1, std::nullopt, ""},
    {"TooLongFirstModel", "Model=QB2169-" + std::string(35, 'x') + "\n", 1, std::nullopt, ""},
};

INSTANTIATE_TEST_SUITE_P(Models, ToolParseChannelCount, ::testing::ValuesIn(kChannelCounts),
                         [](const auto& info) { return std::string(info.param.name); });

struct TokenCase {
    const char* name;
    const char* line;
    const char* field;
    ExpectedTokens expected;
    const char* text;
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolParseTokens : public ::testing::TestWithParam<TokenCase> {};

// Sets are named by token in ascending bit order, whatever order the text
// or the token table gives them in.
TEST_P(ToolParseTokens, SetIsNamedBitByBit) {
    const TokenCase& c = GetParam();
    const std::string text = std::string(c.line) + "\n";
    ExpectTokens(ParseJsonOf(text).at(c.field), c.expected, c.field);
    const std::string label = c.field + std::string(23 - std::string(c.field).size(), ' ');
    EXPECT_NE(ParseTextOf(text).find("\n" + label + c.text + "\n"), std::string::npos)
        << ParseTextOf(text);
}

const TokenCase kTokenCases[] = {
    {"TwoVideoCodecs", "VideoCodec=MP4V,JPEG", "VideoCodec", {5, {"JPEG", "MP4V"}}, "JPEG MP4V"},
    // Each token is a bit of a set: given twice it is still one bit.
    {"RepeatedTokenCountsOnce", "VideoCodec=JPEG, JPEG", "VideoCodec", {1, {"JPEG"}}, "JPEG"},
    {"LinesJoin",
     "VideoCodec=JPEG\nVideoCodec=H263",
     "VideoCodec",
     {3, {"JPEG", "H263"}},
     "JPEG H263"},
    {"AudioInBitOrder",
     "AudioCodec=GAMR,AAC4",
     "AudioCodec",
     {0xC00, {"AAC4", "GAMR"}},
     "AAC4 GAMR"},
    {"TwoAudioCodecs",
     "AudioCodec=G722,G729",
     "AudioCodec",
     {0x300, {"G722", "G729"}},
     "G722 G729"},
    {"NoKnownToken", "VideoCodec=JPEG\nAudioCodec=jpeg", "AudioCodec", {0, {}}, "none"},
    {"FirstAndLastProtocol",
     "StreamingProtocol=RTP_MCAST,SG_JPEG_HTTP",
     "StreamingProtocol",
     {0x1001, {"SG_JPEG_HTTP", "RTP_MCAST"}},
     "SG_JPEG_HTTP RTP_MCAST"},
    {"AllProtocols",
     "StreamingProtocol=RTP_MCAST,RTSP_RTP_MCAST,RTSP_RTP_HTTP,RTSP_RTP_TCP,RTSP_RTP_UDP\n"
     "StreamingProtocol=9072_TALK_HTTP,9072_AV_UDP,9072_AV_HTTP,8072_AV_UDP,8072_AV_TCP\n"
     "StreamingProtocol=8072_V_HTTP,MP_MJPEG_HTTP,SG_JPEG_HTTP",
     "StreamingProtocol",
     {0x1FFF,
      {"SG_JPEG_HTTP", "MP_MJPEG_HTTP", "8072_V_HTTP", "8072_AV_TCP", "8072_AV_UDP", "9072_AV_HTTP",
       "9072_AV_UDP", "9072_TALK_HTTP", "RTSP_RTP_UDP", "RTSP_RTP_TCP", "RTSP_RTP_HTTP",
       "RTSP_RTP_MCAST", "RTP_MCAST"}},
     "SG_JPEG_HTTP MP_MJPEG_HTTP 8072_V_HTTP 8072_AV_TCP 8072_AV_UDP 9072_AV_HTTP 9072_AV_UDP "
     "9072_TALK_HTTP RTSP_RTP_UDP RTSP_RTP_TCP RTSP_RTP_HTTP RTSP_RTP_MCAST RTP_MCAST"},
};

INSTANTIATE_TEST_SUITE_P(Sets, ToolParseTokens, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Control bytes are escaped in the text form and JSON-escaped in JSON; a
// byte that is not UTF-8 is shown as it is in text and as U+FFFD in JSON,
// where it would otherwise make the document invalid.
TEST(ToolParse, UnusualBytesInTexts) {
    const std::string text = std::string("Model=QB2169-X\nHostName=a\tb\\c\x01\n") +
                             "Location=caf\xE9\nRTSPAccessName=\xC3\xA9t\xC3\xA9\n";
    ScratchFile file(text);
    // A byte that is no UTF-8 is named, with the encoding to decode it by.
    const ToolRun run = RunTool({"parse", file.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "nimbrel: warning: the text is not UTF-8 (byte 0xE9 at offset 43); it looks like "
              "CP1252: parse and inspect decode it with --encoding CP1252 (see: nimbrel check " +
                  file.path() + ")\n");
    EXPECT_EQ(RunTool({"parse", "--encoding", "CP1252", file.path()}).err, "");
    const std::string out = run.out;
    EXPECT_NE(out.find("\nHostName               a\\x09b\\\\c\\x01\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n  Location             caf\xE9\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nRTSPAccessName         \xC3\xA9t\xC3\xA9\n"), std::string::npos) << out;

    const json j = json::parse(RunTool({"parse", "--json", file.path()}).out);
    EXPECT_EQ(j.at("HostName"), "a\tb\\c\x01");
    EXPECT_EQ(j.at("channels").at(0).at("Location"), "caf\xEF\xBF\xBD");
    EXPECT_EQ(j.at("RTSPAccessName"), "\xC3\xA9t\xC3\xA9");
    // The original bytes of every text with a byte of 0x80 or more.
    EXPECT_EQ(j.at("rawBytes"),
              (json{{"/channels/0/Location", "636166e9"}, {"/RTSPAccessName", "c3a974c3a9"}}));
}

struct EncodingCase {
    const char* encoding;
    std::string bytes;
    std::string utf8;
};

// --encoding decodes the device's texts for both forms; JSON keeps the
// bytes in rawBytes and names the encoding.
TEST(ToolParse, EncodingDecodesDeviceTexts) {
    const EncodingCase cases[] = {
        {"SHIFT_JIS", "\x83\x4E\x83\x8A", "\xE3\x82\xAF\xE3\x83\xAA"},
        {"CP932", "\x93\x8C\x8B\x9E", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"LATIN1", "caf\xE9", "caf\xC3\xA9"},
        // A lead byte without its second byte cannot be decoded.
        {"SHIFT_JIS", "ab\x83", "ab\xEF\xBF\xBD"},
        // A whole text of double-byte characters, decoded as one
        // (正面玄関), in every spelling of the names.
        {"SHIFT_JIS", "\x90\xB3\x96\xCA\x8C\xBA\x8A\xD6",
         "\xE6\xAD\xA3\xE9\x9D\xA2\xE7\x8E\x84\xE9\x96\xA2"},
        {"sjis", "\x90\xB3\x96\xCA\x8C\xBA\x8A\xD6",
         "\xE6\xAD\xA3\xE9\x9D\xA2\xE7\x8E\x84\xE9\x96\xA2"},
        {"UTF-8", "\xE6\xAD\xA3\xE9\x9D\xA2\xE7\x8E\x84\xE9\x96\xA2",
         "\xE6\xAD\xA3\xE9\x9D\xA2\xE7\x8E\x84\xE9\x96\xA2"},
        {"utf8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"UTF8", "caf\xC3\xA9", "caf\xC3\xA9"},
        // Bytes that are no UTF-8: one U+FFFD each, decoding goes on.
        {"UTF-8", "a\xE3\x81z\xFF", "a\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD"},
        // Where code page 932 and iconv's SHIFT_JIS differ, the code page
        // holds on every system: 0x81 0x60 is U+FF5E, not U+301C.
        {"SHIFT_JIS", "\x81\x60", "\xEF\xBD\x9E"},
        {"CP932", "\x81\x60", "\xEF\xBD\x9E"},
        // CP1252's five undefined bytes are the C1 controls of their value,
        // as Windows decodes them; the others as the code page has them.
        {"CP1252", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"WINDOWS-1252", "\x80\x88\xE9", "\xE2\x82\xAC\xCB\x86\xC3\xA9"},
        {"LATIN1", "\x81\xFF", "\xC2\x81\xC3\xBF"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string text =
            "Model=QB2169-X\nHostName=" + c.bytes + "\nLocation=" + c.bytes + "\n";
        ScratchFile file(text);
        const std::string out = Succeed({"parse", "--encoding", c.encoding, file.path()});
        EXPECT_NE(out.find("\nHostName               " + c.utf8 + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("\n  Location             " + c.utf8 + "\n"), std::string::npos) << out;

        const json j =
            json::parse(Succeed({"parse", "--json", "--encoding", c.encoding, file.path()}));
        EXPECT_EQ(j.at("HostName"), c.utf8);
        EXPECT_EQ(j.at("channels").at(0).at("Location"), c.utf8);
        EXPECT_EQ(j.at("textEncoding"), c.encoding);
        const std::string hex = nimbrel::tool::HexBytes(c.bytes);
        EXPECT_EQ(j.at("rawBytes"), (json{{"/HostName", hex}, {"/channels/0/Location", hex}}));
    }
}

// The library reads up to the first NUL; the tool hands it the whole
// file, and what lies behind an embedded NUL is not seen.
TEST(ToolParse, TextBehindAnEmbeddedNulIsNotSeen) {
    const std::string text =
        std::string("Model=QB2169-X\nHostName=seen\n") + '\0' + "HostName=hidden\nEvent=9\n";
    ScratchFile file(text);
    const ToolRun run = RunTool({"parse", "--json", file.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "nimbrel: warning: a NUL byte at offset 29 ends the text for the library: "
              "the 24 bytes behind it are not read (see: nimbrel check " +
                  file.path() + ")\n");
    const json j = json::parse(run.out);
    EXPECT_EQ(j.at("HostName"), "seen");
    EXPECT_TRUE(j.at("Event").is_null());
}

// The whole input is read, however long: the lines that decide the
// result come after more than a megabyte of lines the parser skips.
TEST(ToolParse, LongInputIsReadToTheEnd) {
    std::string text = "Model=KM5475-X\n";
    const std::string filler = "# " + std::string(100, '-') + "\n";
    while (text.size() < (1u << 20) + 4096) {
        text += filler;
    }
    text += "HostName=at-the-end\nLocation3=last\n";

    const json fromFile = ParseJsonOf(text);
    EXPECT_EQ(fromFile.at("HostName"), "at-the-end");
    EXPECT_EQ(fromFile.at("channels"), ChannelsJson({{3, "last", std::nullopt, {}}}));

    const std::string fromStdin = Succeed({"parse", "--json"}, RunOptions{text});
    EXPECT_EQ(json::parse(fromStdin), fromFile);
}

}  // namespace
}  // namespace tool_test
