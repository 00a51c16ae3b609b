// SPDX-License-Identifier: MIT
// Converting accepted values: texts of fixed copy length, decimal
// integers, the four-digit version and comma-separated token sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/token_tables.hpp"
#include "sysinfo/support.hpp"

namespace {

using namespace sysinfo_test;

constexpr std::int32_t kMax = 2147483647;

struct TextCase {
    const char* name;
    std::string text;
    Change change;
};

void RunCases(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": \"" + Escaped(c.text.substr(0, 100)) + "\"");
        ExpectParse(c.text, c.change);
    }
}

// ---------------------------------------------------------------------------
// Texts

TEST(StoreText, CopiesUpToTheCopyLengthAndZeroFillsToIt) {
    const std::string d31 = Distinct(31);
    const std::string d32 = Distinct(32);
    const std::string d40 = Distinct(40);
    const std::string a255 = Distinct(255, 4);
    const std::string a283 = Distinct(283, 4);
    RunCases({
        {"host name", "HostName=cam1", [](SysInfoRecord& r) { SetHostName(r, "cam1"); }},
        {"host name of 32", "HostName=" + d32, [&](SysInfoRecord& r) { SetHostName(r, d32); }},
        {"host name of 33 is cut", "HostName=" + d32 + "x",
         [&](SysInfoRecord& r) { SetHostName(r, d32); }},
        {"host name of 40 is cut", "HostName=" + d40,
         [&](SysInfoRecord& r) { SetHostName(r, d40.substr(0, 32)); }},
        {"empty host name erases",
         "HostName=" + d40 + "\nHostName=", [](SysInfoRecord& r) { SetHostName(r, ""); }},
        {"shorter host name leaves no remnant", "HostName=" + d40 + "\nHostName=ab",
         [](SysInfoRecord& r) { SetHostName(r, "ab"); }},
        {"location of 31", "Model=QB8169\nLocation=" + d31,
         [&](SysInfoRecord& r) {
             SetModel(r, "QB8169");
             SetLocation(r, 0, d31);
         }},
        {"location of 40 is cut", "Model=QB8169\nLocation=" + d40,
         [&](SysInfoRecord& r) {
             SetModel(r, "QB8169");
             SetLocation(r, 0, d40.substr(0, 32));
         }},
        {"last location of a channel wins", "Model=KM5475\nLocation2=" + d40 + "\nLocation2=x",
         [](SysInfoRecord& r) {
             SetModel(r, "KM5475");
             SetLocation(r, 2, "x");
         }},
        {"access name of 255", "RTSPAccessName=" + a255,
         [&](SysInfoRecord& r) { SetAccessName(r, a255); }},
        {"access name of 256", "RTSPAccessName=" + a255 + "x",
         [&](SysInfoRecord& r) { SetAccessName(r, a255 + "x"); }},
        {"access name of 257 is cut", "RTSPAccessName=" + a255 + "xy",
         [&](SysInfoRecord& r) { SetAccessName(r, a255 + "x"); }},
        {"access name of 283 is cut", "RTSPAccessName=" + a283,
         [&](SysInfoRecord& r) { SetAccessName(r, a283.substr(0, 256)); }},
        {"empty access name erases 256 bytes", "RTSPAccessName=" + a283 + "\nRTSPAccessName=",
         [](SysInfoRecord& r) { SetAccessName(r, ""); }},
        {"8-bit bytes are copied unchanged", "RTSPAccessName=/\x80\xFF/\xC3\xA9",
         [](SysInfoRecord& r) { SetAccessName(r, "/\x80\xFF/\xC3\xA9"); }},
    });
}

TEST(StoreText, PresetSlotIsAFixed32ByteField) {
    const std::string d31 = Distinct(31, 9);
    const std::string d32 = Distinct(32, 9);
    const std::string d40 = Distinct(40, 9);
    const auto oneChannel = [](std::function<void(SysInfoRecord&)> more) {
        return [more](SysInfoRecord& r) {
            SetModel(r, "QB8169");
            more(r);
        };
    };
    RunCases({
        {"31 characters and a zero", "Model=QB8169\nPreset3=" + d31,
         oneChannel([&](SysInfoRecord& r) { SetPreset(r, 0, 3, d31); })},
        // The next slot is untouched: it keeps the pattern on a
        // pattern-filled record.
        {"32 characters, no terminator", "Model=QB8169\nPreset3=" + d32,
         oneChannel([&](SysInfoRecord& r) { SetPreset(r, 0, 3, d32); })},
        {"40 characters are cut", "Model=QB8169\nPreset3=" + d40,
         oneChannel([&](SysInfoRecord& r) { SetPreset(r, 0, 3, d32); })},
        {"full slot, then its neighbour", "Model=QB8169\nPreset3=" + d40 + "\nPreset4=n",
         oneChannel([&](SysInfoRecord& r) {
             SetPreset(r, 0, 3, d32);
             SetPreset(r, 0, 4, "n");
         })},
        {"empty name erases the slot", "Model=QB8169\nPreset3=" + d40 + "\nPreset3=",
         oneChannel([](SysInfoRecord& r) { SetPreset(r, 0, 3, ""); })},
        {"several channels", "Model=KM5475\nPresetF-9=" + d40 + "\nPreset0-0=a",
         [&](SysInfoRecord& r) {
             SetModel(r, "KM5475");
             SetPreset(r, 15, 9, d32);
             SetPreset(r, 0, 0, "a");
         }},
    });
}

// ---------------------------------------------------------------------------
// Integers

struct IntegerKey {
    const char* name;
    std::string before;  // lines that make the key acceptable
    std::string key;
    Change setup;  // what the lines before store
    std::function<std::int32_t&(SysInfoRecord&)> field;
};

std::vector<IntegerKey> IntegerKeys() {
    const Change none = [](SysInfoRecord&) {};
    return {
        {"Event", "", "Event", none, [](SysInfoRecord& r) -> std::int32_t& { return r.Event; }},
        {"RTSPPort", "", "RTSPPort", none,
         [](SysInfoRecord& r) -> std::int32_t& { return r.RTSPPort; }},
        {"CameraNumber", "", "CameraNumber", none,
         [](SysInfoRecord& r) -> std::int32_t& { return r.CameraNumber; }},
        {"UartNumber", "", "UartNumber", none,
         [](SysInfoRecord& r) -> std::int32_t& { return r.UartNumber; }},
        {"DINumber", "", "DINumber", none,
         [](SysInfoRecord& r) -> std::int32_t& { return r.DINumber; }},
        {"DONumber", "", "DONumber", none,
         [](SysInfoRecord& r) -> std::int32_t& { return r.DONumber; }},
        {"MotionDetectionMethod", "", "MotionDetectionMethod", none,
         [](SysInfoRecord& r) -> std::int32_t& { return r.MotionDetectionMethod; }},
        {"PTZEnabled of one channel", "Model=QB8169\n", "PTZEnabled",
         [](SysInfoRecord& r) { SetModel(r, "QB8169"); },
         [](SysInfoRecord& r) -> std::int32_t& { return r.PTZEnabled[0]; }},
        {"PTZEnabled of channel 13", "Model=KM5475\n", "PTZEnabledD",
         [](SysInfoRecord& r) { SetModel(r, "KM5475"); },
         [](SysInfoRecord& r) -> std::int32_t& { return r.PTZEnabled[13]; }},
    };
}

TEST(StoreInteger, DecimalDigitsOnlyClampedAt2147483647) {
    struct ValueCase {
        std::string value;
        bool converts;
        std::int32_t number;
    };
    const std::vector<ValueCase> values = {
        {"554", true, 554},
        {"007", true, 7},
        {"0", true, 0},
        {"", true, 0},
        {"1", true, 1},
        {"2147483646", true, 2147483646},
        {"2147483647", true, kMax},
        {"2147483648", true, kMax},
        {"2147483650", true, kMax},
        {"4294967297", true, kMax},
        {"21474836470", true, kMax},
        {"99999999999", true, kMax},
        {std::string(200, '9'), true, kMax},
        {"0000000000000000000000002147483647", true, kMax},
        {"000000000000000000000000000000000012", true, 12},
        {" \t42\t ", true, 42},
        {"+554", false, 0},
        {"-1", false, 0},
        {"554a", false, 0},
        {"5 54", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"1,5", false, 0},
        {"\xD9\xA1", false, 0},
    };
    for (const IntegerKey& key : IntegerKeys()) {
        SCOPED_TRACE(key.name);
        for (const ValueCase& v : values) {
            SCOPED_TRACE("value \"" + Escaped(v.value.substr(0, 40)) + "\"");
            // An earlier line stores 77, so that "unchanged" is visible.
            const std::string text = key.before + key.key + "=77\n" + key.key + "=" + v.value;
            ExpectParse(text, [&](SysInfoRecord& r) {
                key.setup(r);
                key.field(r) = v.converts ? v.number : 77;
            });
        }
        // A first value that does not convert leaves the default or the
        // host's value.
        ExpectParse(key.before + key.key + "=-5", [&](SysInfoRecord& r) { key.setup(r); });
    }
}

// ---------------------------------------------------------------------------
// CapVersion

TEST(StoreVersion, UpToFourDigitsAsMajorAndMinor) {
    struct Case {
        std::string value;
        bool converts;
        std::int32_t version;
    };
    const std::vector<Case> cases = {
        {"0102", true, 65538},
        {"12", true, 786432},
        {"1", true, 65536},
        {"123", true, 786435},
        {"1234", true, 786466},
        {"", true, 0},
        {"0", true, 0},
        {"0000", true, 0},
        {"0001", true, 1},
        {"0100", true, 65536},
        {"9999", true, (99 << 16) + 99},
        {"0203", true, 131075},
        {"\t12 ", true, 786432},
        {"12345", false, 0},
        {"00000", false, 0},
        {"1.2", false, 0},
        {"1 2", false, 0},
        {"-1", false, 0},
        {"+12", false, 0},
        {"1a", false, 0},
        {"abcd", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CapVersion=\"" + c.value + "\"");
        // Alone: a value that does not convert leaves the default -1.
        ExpectParse("CapVersion=" + c.value, [&](SysInfoRecord& r) {
            if (c.converts) {
                r.CapVersion = c.version;
            }
        });
        // After an earlier version: it is replaced or kept.
        ExpectParse("CapVersion=0709\nCapVersion=" + c.value, [&](SysInfoRecord& r) {
            r.CapVersion = c.converts ? c.version : (7 << 16) + 9;
        });
    }
}

// ---------------------------------------------------------------------------
// Token sets

struct TokenCase {
    std::string text;
    std::int32_t video;
    std::int32_t audio;
    std::int32_t protocol;
};

void RunTokenCases(const std::vector<TokenCase>& cases) {
    for (const TokenCase& c : cases) {
        SCOPED_TRACE("\"" + Escaped(c.text.substr(0, 120)) + "\"");
        ExpectParse(c.text, [&](SysInfoRecord& r) {
            r.VideoCodec = c.video;
            r.AudioCodec = c.audio;
            r.StreamingProtocol = c.protocol;
        });
    }
}

TEST(StoreTokenSet, EachTokenGivesItsBit) {
    RunTokenCases({
        {"VideoCodec=JPEG", 0x1, 0, 0},
        {"VideoCodec=H263", 0x2, 0, 0},
        {"VideoCodec=MP4V", 0x4, 0, 0},
        {"AudioCodec=G722", 0, 0x100, 0},
        {"AudioCodec=G729", 0, 0x200, 0},
        {"AudioCodec=AAC4", 0, 0x400, 0},
        {"AudioCodec=GAMR", 0, 0x800, 0},
        {"StreamingProtocol=SG_JPEG_HTTP", 0, 0, 0x1},
        {"StreamingProtocol=MP_MJPEG_HTTP", 0, 0, 0x2},
        {"StreamingProtocol=8072_V_HTTP", 0, 0, 0x4},
        {"StreamingProtocol=8072_AV_TCP", 0, 0, 0x8},
        {"StreamingProtocol=8072_AV_UDP", 0, 0, 0x10},
        {"StreamingProtocol=9072_AV_HTTP", 0, 0, 0x20},
        {"StreamingProtocol=9072_AV_UDP", 0, 0, 0x40},
        {"StreamingProtocol=9072_TALK_HTTP", 0, 0, 0x80},
        {"StreamingProtocol=RTSP_RTP_UDP", 0, 0, 0x100},
        {"StreamingProtocol=RTSP_RTP_TCP", 0, 0, 0x200},
        {"StreamingProtocol=RTSP_RTP_HTTP", 0, 0, 0x400},
        {"StreamingProtocol=RTSP_RTP_MCAST", 0, 0, 0x800},
        {"StreamingProtocol=RTP_MCAST", 0, 0, 0x1000},
        // Each key has its own table.
        {"VideoCodec=G722\nVideoCodec=SG_JPEG_HTTP", 0, 0, 0},
        {"AudioCodec=JPEG\nAudioCodec=RTP_MCAST", 0, 0, 0},
        {"StreamingProtocol=JPEG,G722", 0, 0, 0},
        // Whole-token, case-sensitive comparison.
        {"VideoCodec=jpeg", 0, 0, 0},
        {"VideoCodec=JPE\nVideoCodec=JPEGX\nVideoCodec=JP EG", 0, 0, 0},
        {"StreamingProtocol=RTSP_RTP\nStreamingProtocol=RTSP_RTP_MCASTX", 0, 0, 0},
    });
}

TEST(StoreTokenSet, PiecesJoinAsASetAcrossLines) {
    RunTokenCases({
        {"VideoCodec=JPEG,MP4V", 5, 0, 0},
        {"VideoCodec= JPEG , H263 ", 3, 0, 0},
        {"VideoCodec=\tJPEG\t,\tMP4V", 5, 0, 0},
        {"VideoCodec=JPEG,,XYZ", 1, 0, 0},
        {"VideoCodec=JPEG\nVideoCodec=H263", 3, 0, 0},
        {"VideoCodec=JPEG\nVideoCodec=XYZ", 1, 0, 0},
        {"VideoCodec=JPEG\nVideoCodec=", 1, 0, 0},
        {"AudioCodec=G722,AAC4", 0, 1280, 0},
        {"StreamingProtocol=RTSP_RTP_UDP,RTSP_RTP_TCP", 0, 0, 768},
        // Repeats change nothing: the field is a set, not a sum.
        {"VideoCodec=JPEG,JPEG", 1, 0, 0},
        {"VideoCodec=JPEG\nVideoCodec=JPEG", 1, 0, 0},
        {"VideoCodec=JPEG,JPEG,JPEG,H263,H263", 3, 0, 0},
        {"AudioCodec=G722,G722,G729,G729,G729", 0, 0x300, 0},
        // Empty pieces and empty lists.
        {"VideoCodec=", 0, 0, 0},
        {"VideoCodec=,", 0, 0, 0},
        {"VideoCodec=,,,", 0, 0, 0},
        {"VideoCodec=JPEG,", 1, 0, 0},
        {"VideoCodec=,MP4V", 4, 0, 0},
        {"VideoCodec=, \t ,H263", 2, 0, 0},
    });
}

TEST(StoreTokenSet, NoTextCanOverflowTheField) {
    std::string all;
    for (const char* token :
         {"SG_JPEG_HTTP", "MP_MJPEG_HTTP", "8072_V_HTTP", "8072_AV_TCP", "8072_AV_UDP",
          "9072_AV_HTTP", "9072_AV_UDP", "9072_TALK_HTTP", "RTSP_RTP_UDP", "RTSP_RTP_TCP",
          "RTSP_RTP_HTTP", "RTSP_RTP_MCAST", "RTP_MCAST"}) {
        all += std::string(all.empty() ? "" : ",") + token;
    }
    std::string many;
    for (int i = 0; i < 500; ++i) {
        many += "StreamingProtocol=" + all + "\nVideoCodec=JPEG,H263,MP4V,JPEG\n" +
                "AudioCodec=G722,G729,AAC4,GAMR,GAMR,GAMR\n";
    }
    std::string crowded = "VideoCodec=";
    while (crowded.size() + 5 <= 298) {
        crowded += "MP4V,";
    }
    RunTokenCases({
        {"StreamingProtocol=" + all, 0, 0, 0x1FFF},
        {many, 7, 0xF00, 0x1FFF},
        {crowded, 4, 0, 0},
    });
}

TEST(StoreTokenSet, PieceOfMoreThan20CharactersMatchesNothing) {
    const std::string b8(8, ' ');
    const std::string b9(9, ' ');
    const std::string piece20 = b8 + "JPEG" + b8;  // 20 before trimming
    const std::string piece21 = b9 + "JPEG" + b8;  // 21 before trimming
    const std::string mcast20 = "   RTSP_RTP_MCAST   ";
    const std::string mcast21 = "    RTSP_RTP_MCAST   ";
    RunTokenCases({
        {"VideoCodec=H263," + piece20 + ",MP4V", 7, 0, 0},
        {"VideoCodec=H263," + piece21 + ",MP4V", 6, 0, 0},
        // The line trims the value's own ends first, so a padded first or
        // last piece is shorter than it looks.
        {"VideoCodec=" + piece21 + ",MP4V", 5, 0, 0},
        {"VideoCodec=H263," + piece21, 3, 0, 0},
        {"VideoCodec=H263,\t\t\t\t\t\t\t\t\tJPEG\t\t\t\t\t\t\t\t,MP4V", 6, 0, 0},
        {"VideoCodec=JPEG" + std::string(16, ' ') + ",H263", 3, 0, 0},
        {"VideoCodec=JPEG" + std::string(17, ' ') + ",H263", 2, 0, 0},
        {"StreamingProtocol=RTP_MCAST," + mcast20 + ",", 0, 0, 0x1800},
        {"StreamingProtocol=RTP_MCAST," + mcast21 + ",", 0, 0, 0x1000},
        {"VideoCodec=" + Distinct(250) + ",JPEG", 1, 0, 0},
        {"VideoCodec=JPEG" + std::string(250, ' ') + ",MP4V", 4, 0, 0},
        {"VideoCodec=" + std::string(30, ',') + "H263" + std::string(30, ','), 2, 0, 0},
    });
}

// The tokens of each length stand in for a scan of the whole table: for
// every token, every byte in every place, every cut and every extension,
// the bit a parse stores is what a scan of the table in row order finds.
TEST(StoreTokenSet, EveryByteInEveryPlaceFindsWhatTheScanFinds) {
    using nimbrel::data::TokenRow;
    struct Table {
        const char* key;
        const TokenRow* rows;
        std::size_t count;
        std::int32_t SysInfoRecord::*field;
    };
    const Table tables[] = {
        {"VideoCodec", nimbrel::data::VideoCodecTokens, std::size(nimbrel::data::VideoCodecTokens),
         &SysInfoRecord::VideoCodec},
        {"AudioCodec", nimbrel::data::AudioCodecTokens, std::size(nimbrel::data::AudioCodecTokens),
         &SysInfoRecord::AudioCodec},
        {"StreamingProtocol", nimbrel::data::StreamingProtocolTokens,
         std::size(nimbrel::data::StreamingProtocolTokens), &SysInfoRecord::StreamingProtocol},
    };
    for (const Table& table : tables) {
        const auto scan = [&](const std::string& piece) {
            for (std::size_t i = 0; i < table.count; ++i) {
                if (piece == table.rows[i].token) {
                    return table.rows[i].bitValue;
                }
            }
            return 0;
        };
        const auto expectSame = [&](const std::string& piece) {
            SysInfoRecord record{};
            const std::string text = std::string(table.key) + "=" + piece;
            ASSERT_EQ(Nimbrel_ParseSysInfo(text.c_str(), &record), NIMBREL_OK);
            ASSERT_EQ(record.*table.field, scan(piece)) << Escaped(text);
        };
        for (std::size_t row = 0; row < table.count; ++row) {
            const std::string token = table.rows[row].token;
            for (std::size_t length = 1; length <= token.size(); ++length) {
                expectSame(token.substr(0, length));
            }
            for (const char* tail : {"X", "_", "0", "_HTTP"}) {
                expectSame(token + tail);
            }
            for (std::size_t place = 0; place < token.size(); ++place) {
                for (int byte = 1; byte < 256; ++byte) {
                    const char c = static_cast<char>(byte);
                    if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                        continue;  // these split or trim the piece
                    }
                    std::string piece = token;
                    piece[place] = c;
                    expectSame(piece);
                }
            }
        }
    }
}

}  // namespace
