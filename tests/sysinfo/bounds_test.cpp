// SPDX-License-Identifier: MIT
// Nothing is read or written out of bounds: records that start right
// after or end right before an inaccessible page, parsed with texts that
// fill every field to its limit; texts whose NUL is the last accessible
// byte; lines far longer than the line buffer; a text of several MB.
// An access out of bounds faults and ends the test program.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/key_table.hpp"
#include "sysinfo/support.hpp"
#include "sysinfo/sysinfo_parser.hpp"

namespace {

using namespace sysinfo_test;

constexpr std::int32_t kMax = 2147483647;
const char kHex[] = "0123456789ABCDEF";

// A line of exactly 298 characters, the longest usable one: key, "=" and
// a value made of filler (or of Distinct characters when filler is 0).
std::string Line298(const std::string& key, char filler, std::size_t seed = 0) {
    const std::size_t n = 298 - key.size() - 1;
    const std::string line = key + "=" + (filler != 0 ? std::string(n, filler) : Distinct(n, seed));
    EXPECT_EQ(line.size(), 298u);
    return line + "\n";
}

const char kAllProtocols[] =
    "SG_JPEG_HTTP,MP_MJPEG_HTTP,8072_V_HTTP,8072_AV_TCP,8072_AV_UDP,9072_AV_HTTP,"
    "9072_AV_UDP,9072_TALK_HTTP,RTSP_RTP_UDP,RTSP_RTP_TCP,RTSP_RTP_HTTP,RTSP_RTP_MCAST,"
    "RTP_MCAST";

// Integer and token lines at their limits, and what they store.
std::string ScalarLines() {
    std::string text;
    for (const char* key : {"Event", "RTSPPort", "CameraNumber", "UartNumber", "DINumber",
                            "DONumber", "MotionDetectionMethod"}) {
        text += Line298(key, '9');
    }
    text += "CapVersion=9999\n";
    text += "VideoCodec=JPEG,H263,MP4V\nAudioCodec=G722,G729,AAC4,GAMR\n";
    text += "StreamingProtocol=" + std::string(kAllProtocols) + "\n";
    return text;
}

void ScalarsAtLimit(SysInfoRecord& r) {
    r.Event = r.RTSPPort = r.CameraNumber = r.UartNumber = r.DINumber = r.DONumber =
        r.MotionDetectionMethod = kMax;
    r.CapVersion = (99 << 16) + 99;
    r.VideoCodec = 0x7;
    r.AudioCodec = 0xF00;
    r.StreamingProtocol = 0x1FFF;
}

// Sixteen channels, every field filled from a line of 298 characters.
std::string SixteenChannelsAtLimit() {
    std::string text = "Model=ZX9F" + Distinct(36) + "\n";
    text += Line298("HostName", 0, 1);
    text += Line298("RTSPAccessName", 0, 2);
    for (std::size_t c = 0; c < 16; ++c) {
        text += Line298(std::string("Location") + kHex[c], 0, c);
        text += Line298(std::string("PTZEnabled") + kHex[c], '9');
        for (std::size_t p = 0; p < 10; ++p) {
            text +=
                Line298(std::string("Preset") + kHex[c] + "-" + std::to_string(p), 0, c * 10 + p);
        }
    }
    return text + ScalarLines();
}

void SixteenChannelsExpected(SysInfoRecord& r) {
    SetModel(r, "ZX9F" + Distinct(36));
    SetHostName(r, Distinct(32, 1));
    SetAccessName(r, Distinct(256, 2));
    for (int c = 0; c < 16; ++c) {
        const auto u = static_cast<std::size_t>(c);
        SetLocation(r, c, Distinct(32, u));
        r.PTZEnabled[c] = kMax;
        for (int p = 0; p < 10; ++p) {
            SetPreset(r, c, p, Distinct(32, u * 10 + static_cast<std::size_t>(p)));
        }
    }
    ScalarsAtLimit(r);
}

// One channel, every field filled; the model a special prefix with the
// longest tail a line can carry.
std::string OneChannelAtLimit() {
    std::string text = "Model=QB5075-1G" + Distinct(283, 4) + "\n";  // 298 characters
    text += Line298("HostName", 0, 1);
    text += Line298("RTSPAccessName", 0, 2);
    text += Line298("Location", 0, 3);
    text += Line298("PTZEnabled", '9');
    for (std::size_t p = 0; p < 10; ++p) {
        text += Line298("Preset" + std::to_string(p), 0, p);
    }
    return text + ScalarLines();
}

void OneChannelExpected(SysInfoRecord& r) {
    SetRewrittenModel(r, "KM8175" + Distinct(34, 4));
    SetHostName(r, Distinct(32, 1));
    SetAccessName(r, Distinct(256, 2));
    SetLocation(r, 0, Distinct(32, 3));
    r.PTZEnabled[0] = kMax;
    for (int p = 0; p < 10; ++p) {
        SetPreset(r, 0, p, Distinct(32, static_cast<std::size_t>(p)));
    }
    ScalarsAtLimit(r);
}

TEST(Bounds, FullRecordsNextToInaccessiblePages) {
    struct Case {
        const char* name;
        std::string text;
        Change expected;
    };
    const Case cases[] = {
        {"sixteen channels", SixteenChannelsAtLimit(), SixteenChannelsExpected},
        {"one channel", OneChannelAtLimit(), OneChannelExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Placement placement : {Placement::kFront, Placement::kBack}) {
            SCOPED_TRACE(placement == Placement::kFront ? "record after a guard page"
                                                        : "record before a guard page");
            for (const unsigned char fill : {static_cast<unsigned char>(0), kPattern}) {
                SysInfoRecord expected = DefaultsOver(fill);
                c.expected(expected);
                EXPECT_TRUE(SameBytes(ParseText(c.text, fill, placement), expected));
            }
        }
    }
}

TEST(Bounds, TextEndingAtAnInaccessiblePage) {
    // Every parse of these tests copies its text so that the NUL is the
    // last accessible byte.  These texts end in each way a line can end
    // just before that NUL.
    struct Case {
        const char* name;
        std::string text;
        Change change;
    };
    const auto host = [](std::string value) {
        return [value](SysInfoRecord& r) { SetHostName(r, value); };
    };
    const std::vector<Case> cases = {
        {"value", "HostName=a", host("a")},
        {"empty value", "HostName=x\nHostName=", host("")},
        {"blank value", "HostName=x\nHostName= \t", host("x")},
        {"equals only", "=", [](SysInfoRecord&) {}},
        {"key only", "HostName", [](SysInfoRecord&) {}},
        {"CR", "HostName=a\r", host("a")},
        {"LF", "HostName=a\n", host("a")},
        {"CR LF", "HostName=a\r\n", host("a")},
        {"298 characters", "HostName=" + Distinct(289), host(Distinct(32))},
        {"299 characters", "HostName=x\nHostName=" + Distinct(290), host("x")},
        {"100000 characters", "HostName=x\nHostName=" + std::string(100000, 'h'), host("x")},
        {"token list, empty last piece", "VideoCodec=JPEG,",
         [](SysInfoRecord& r) { r.VideoCodec = 1; }},
        {"token list, 20-character last piece", "VideoCodec=H263," + Distinct(20),
         [](SysInfoRecord& r) { r.VideoCodec = 2; }},
        {"token list, long last piece", "VideoCodec=H263," + Distinct(200),
         [](SysInfoRecord& r) { r.VideoCodec = 2; }},
        {"integer", "RTSPPort=" + std::string(289, '9'),
         [](SysInfoRecord& r) { r.RTSPPort = kMax; }},
        {"version", "CapVersion=1234", [](SysInfoRecord& r) { r.CapVersion = 786466; }},
        {"model, exactly a special prefix", "Model=QB5075-1G",
         [](SysInfoRecord& r) { SetModel(r, "KM8175"); }},
        {"model, part of a special prefix", "Model=QB5075-",
         [](SysInfoRecord& r) { SetModel(r, "QB5075-"); }},
        {"model of 41 characters", "Model=" + Distinct(41), [](SysInfoRecord&) {}},
        {"per-channel key", "Model=KM5475\nPresetF-9=" + Distinct(40),
         [](SysInfoRecord& r) {
             SetModel(r, "KM5475");
             SetPreset(r, 15, 9, Distinct(32));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectParse(c.text, c.change);
    }
}

// The line report of text, parsed from a copy whose NUL is the last
// accessible byte: how many lines it gives, and the last one's reason.
struct Explained {
    std::size_t lines = 0;
    nimbrel::data::Reason lastReason = nimbrel::data::Reason::None;
};

Explained ExplainGuarded(const std::string& text) {
    const GuardedText guarded(text);
    SysInfoRecord record{};
    Explained explained;
    nimbrel::sysinfo::ExplainSysInfo(
        guarded.c_str(), record,
        [](const nimbrel::sysinfo::LineReport& line, void* context) {
            auto& out = *static_cast<Explained*>(context);
            ++out.lines;
            out.lastReason = line.reason;
        },
        &explained);
    return explained;
}

// A text shorter than the key it begins ends before the key's name does,
// so a search for the name (the first pass looks for "Model" sixteen
// places at a time) or a compare with it must stop at the NUL, the last
// byte before the inaccessible page.  Every beginning of every key name,
// alone, with "=", and behind a line that is used.
TEST(Bounds, TextsShorterThanAKeyNameEndingAtAnInaccessiblePage) {
    using nimbrel::data::Reason;
    for (const nimbrel::data::SysInfoKeyRow& row : nimbrel::data::SysInfoKeyTable) {
        const std::string name = row.keyName;
        for (std::size_t length = 1; length <= name.size(); ++length) {
            const std::string begun = name.substr(0, length);
            SCOPED_TRACE(begun);
            ExpectParse(begun, [](SysInfoRecord&) {});
            ExpectParse("HostName=a\n" + begun, [](SysInfoRecord& r) { SetHostName(r, "a"); });
            EXPECT_EQ(ExplainGuarded(begun).lastReason, Reason::NoEquals);
            if (length < name.size()) {
                ExpectParse(begun + "=", [](SysInfoRecord&) {});
                const Explained explained = ExplainGuarded("HostName=a\n" + begun + "=");
                EXPECT_EQ(explained.lines, 2U);
                EXPECT_EQ(explained.lastReason, Reason::UnknownKey);
            }
        }
    }
}

TEST(Bounds, LinesLongerThanTheLineBuffer) {
    for (const std::size_t length :
         std::initializer_list<std::size_t>{299, 300, 301, 599, 600, 4096, 65536, 1u << 20}) {
        SCOPED_TRACE("line of " + std::to_string(length) + " characters");
        const std::string longLine = "HostName=" + std::string(length - 9, 'h');
        for (const char* end : {"\n", "\r", "\r\n"}) {
            // The long line is lost whole; the lines on both sides are read.
            ExpectParse("HostName=before" + std::string(end) + longLine + end + "Event=2",
                        [](SysInfoRecord& r) {
                            SetHostName(r, "before");
                            r.Event = 2;
                        });
        }
        // A Model line that long sets no channel count.
        ExpectParse("Location=x\nModel=" + std::string(length - 6, 'Q'), [](SysInfoRecord&) {});
    }
}

TEST(Bounds, TextOfSeveralMegabytes) {
    // About 4 MB: the same block of lines over and over, each round with a
    // new host name, then a last line without a line end.
    std::string block;
    block += "Model=KM5075-4G-VS04\r\n";
    block += "Location2=Warehouse\r\n";
    block += "PTZEnabled2=1\r\n";
    block += "Preset2-9=" + Distinct(40) + "\r\n";
    block += "VideoCodec=JPEG,MP4V\r\n";
    block += "AudioCodec=G722\r\n";
    block += "HostName=" + Distinct(400) + "\r\n";  // too long, skipped
    block += "RTSPPort=554\r\n";
    block += "\r\n\r\n   \r\n=\r\n";
    std::string text;
    int rounds = 0;
    while (text.size() < (4u << 20)) {
        text += block + "HostName=round-" + std::to_string(rounds++) + "\r\n";
    }
    text += "Event=9";
    const std::string lastHost = "round-" + std::to_string(rounds - 1);
    ExpectParse(text, [&](SysInfoRecord& r) {
        SetModel(r, "KM5475-VS04");
        SetLocation(r, 2, "Warehouse");
        r.PTZEnabled[2] = 1;
        SetPreset(r, 2, 9, Distinct(32));
        r.VideoCodec = NIMBREL_VIDEO_JPEG | NIMBREL_VIDEO_MP4V;
        r.AudioCodec = NIMBREL_AUDIO_G722;
        SetHostName(r, lastHost);
        r.RTSPPort = 554;
        r.Event = 9;
    });
}

}  // namespace
