// The tool's printers on records the parser could never produce: every
// byte 0xA5, so no text field holds a terminator and every integer is an
// unusual value.  Each text must be read to its field's end and no further.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "json_output.hpp"
#include "nimbrel.h"
#include "record_view.hpp"
#include "text_output.hpp"

namespace tool_test {
namespace {

using namespace nimbrel::tool;
using json = nlohmann::ordered_json;

constexpr unsigned char kPattern = 0xA5;
// The top bit is set, so the word is negative as an int32 (-1515870811). It still differs from -1,
// the marker for an unset value, so fields holding it must be shown.
constexpr std::int32_t kPatternWord = static_cast<std::int32_t>(0xA5A5A5A5u);

std::string Pattern(std::size_t n) {
    return std::string(n, static_cast<char>(kPattern));
}

// The fill covers the whole record, so the bytes behind each text field are also 0xA5, and a read
// past a field's end shows up as a text that is too long.
std::unique_ptr<SysInfoRecord> PatternRecord() {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), kPattern, sizeof(SysInfoRecord));
    return record;
}

TEST(ToolRecordView, UnterminatedTextsAreReadToTheirFieldsEnd) {
    const auto record = PatternRecord();
    const SysInfoView view = ViewSysInfo(*record);
    EXPECT_EQ(view.model, Pattern(41));
    EXPECT_EQ(view.channelCount, 1);  // 0xA5 is no hexadecimal digit
    EXPECT_EQ(view.hostName, Pattern(33));
    EXPECT_EQ(view.rtspAccessName, Pattern(258));
    // The channel count above is 1, yet 16 channels are expected: the entries follow what the
    // per-channel arrays hold, not the count. The assertion also guards the indexing below.
    ASSERT_EQ(view.channels.size(), 16u);
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        const ChannelEntry& channel = view.channels[static_cast<std::size_t>(c)];
        EXPECT_EQ(channel.channel, c);
        EXPECT_EQ(channel.location, Pattern(33));
        EXPECT_EQ(channel.ptzEnabled, kPatternWord);
        ASSERT_EQ(channel.presets.size(), 20u);
        for (int p = 0; p < 20; ++p) {
            EXPECT_EQ(channel.presets[static_cast<std::size_t>(p)].slot, p);
            EXPECT_EQ(channel.presets[static_cast<std::size_t>(p)].name, Pattern(32));
        }
    }
    EXPECT_EQ(view.capVersion, kPatternWord);
    EXPECT_EQ(view.event, kPatternWord);
}

// A single terminator anywhere in a field ends its text there.
TEST(ToolRecordView, TextsEndAtTheirFirstNul) {
    auto record = PatternRecord();
    record->Model[6] = '\0';
    // A NUL in the first byte makes the location empty, which the view reports as no location at
    // all. Channel 15 is still listed, because its preset slots keep their pattern.
    record->Location[15][0] = '\0';
    // This is the last byte of the last slot of channel 0, so the name shrinks by just one byte,
    // from 32 to 31.
    record->Preset[0][19][31] = '\0';
    record->PTZEnabled[15] = -1;
    const SysInfoView view = ViewSysInfo(*record);
    EXPECT_EQ(view.model, Pattern(6));
    const ChannelEntry& last = view.channels.back();
    EXPECT_EQ(last.channel, 15);
    EXPECT_FALSE(last.location);
    EXPECT_FALSE(last.ptzEnabled);
    EXPECT_EQ(view.channels.front().presets.back().name, Pattern(31));
}

struct TokenCase {
    std::vector<std::string_view> video;
    std::int32_t value;
    std::uint32_t otherBits;
};

// Bits that no token names are kept apart and shown, never dropped.
TEST(ToolRecordView, BitsNoTokenNamesAreKept) {
    // The low byte 0xA5 is 1010 0101 in binary: bits 0 and 2 name JPEG and MP4V, bit 1 (H263) is
    // clear, and the rest stays as 0xA5A5A5A0. INT32_MIN sets the sign bit alone, which must come
    // back as the unsigned value 0x80000000.
    const TokenCase cases[] = {
        {{}, 0, 0},
        {{"JPEG", "H263", "MP4V"}, 7, 0},
        {{}, 8, 8},
        {{"JPEG", "MP4V"}, kPatternWord, 0xA5A5A5A0u},
        {{}, INT32_MIN, 0x80000000u},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.value);
        const TokenSet set = DecodeVideoCodecs(c.value);
        EXPECT_EQ(set.value, c.value);
        EXPECT_EQ(set.tokens, c.video);
        EXPECT_EQ(set.otherBits, c.otherBits);
    }

    auto record = PatternRecord();
    // 0x10C00 is 0xC00, the bits of AAC4 and GAMR, plus 0x10000, which no audio token names.
    record->AudioCodec = 0x10C00;
    const std::string text = SysInfoText(ViewSysInfo(*record));
    EXPECT_NE(text.find("\nVideoCodec             JPEG MP4V (other bits 0xA5A5A5A0)\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nAudioCodec             AAC4 GAMR (other bits 0x10000)\n"),
              std::string::npos);
}

// Both printers take the pattern record: the text form passes the bytes
// through, the JSON form stays a valid document.
TEST(ToolRecordView, PrintersTakeAPatternRecord) {
    const auto record = PatternRecord();
    const SysInfoView view = ViewSysInfo(*record);
    const std::string text = SysInfoText(view);
    // rfind with start position 0 can match only at the very beginning, so this checks that the
    // text starts with the Model line.
    EXPECT_EQ(text.rfind("Model                  " + Pattern(41) + "\n", 0), 0u);
    EXPECT_NE(text.find("\n  Preset 19            " + Pattern(32) + "\n"), std::string::npos);

    // json::parse throws on a malformed document, so an invalid byte let through by the printer
    // fails the test here.
    const json j = json::parse(SysInfoJson(view));
    // 0xA5 is a UTF-8 continuation byte and cannot start a character, so each byte is replaced on
    // its own: 41 bytes become 41 times U+FFFD, which takes three bytes each.
    std::string replaced;
    for (int i = 0; i < 41; ++i) {
        replaced += "\xEF\xBF\xBD";
    }
    EXPECT_EQ(j.at("Model"), replaced);
    EXPECT_EQ(j.at("channels").size(), 16u);
    EXPECT_EQ(j.at("channels").at(15).at("Preset").size(), 20u);
}

TEST(ToolRecordView, LookupRecordFieldsAreReadToTheirEnd) {
    LookupView view;
    // Only params is filled with the pattern. The other members hold C++ objects whose internals
    // must not be overwritten, so they are assigned normally.
    std::memset(&view.params, kPattern, sizeof view.params);
    view.friendlyName = "QB2169-ABCD";
    view.family = "QB2169";
    const json j = json::parse(LookupJson(view));
    const json& params = j.at("params");
    std::string replaced40;
    for (int i = 0; i < 40; ++i) {
        replaced40 += "\xEF\xBF\xBD";
    }
    EXPECT_EQ(params.at("name"), replaced40);
    for (const PathField& field : kPathFields) {
        EXPECT_EQ(params.at(field.name), replaced40) << field.name;
    }
    EXPECT_EQ(params.at("auxText").get<std::string>().size(), 12u * 3);
    EXPECT_EQ(params.at("auxValue5"), kPatternWord);

    const std::string text = LookupText(view);
    // Including the label of the following line pins the end of the value: after exactly 40 bytes
    // the next thing printed must be auxValue1.
    EXPECT_NE(text.find("\nsendDataPath           " + Pattern(40) + "\nauxValue1"),
              std::string::npos);
    EXPECT_NE(text.find("\nauxText                " + Pattern(12) + "\nauxValue2"),
              std::string::npos);
}

}  // namespace
}  // namespace tool_test
