// SPDX-License-Identifier: MIT
// Which keys are accepted, and for which channel and preset, under the
// channel counts 0, 1, 4 and 15: HexDigitValue, FindSysInfoKey and
// CheckKeyForm on their own, then whole texts through the parser.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sysinfo/support.hpp"
#include "sysinfo/sysinfo_keys.hpp"

namespace {

using nimbrel::data::SysInfoKeyRow;
using nimbrel::sysinfo::CheckKeyForm;
using nimbrel::sysinfo::FindSysInfoKey;
using nimbrel::sysinfo::HexDigitValue;
using nimbrel::sysinfo::KeyIndices;
using namespace sysinfo_test;

TEST(HexDigitValue, DigitsAndBothLetterCasesOnly) {
    constexpr std::string_view kUpper = "0123456789ABCDEF";
    constexpr std::string_view kLower = "0123456789abcdef";
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        int want = -1;
        if (kUpper.find(c) != std::string_view::npos) {
            want = static_cast<int>(kUpper.find(c));
        } else if (kLower.find(c) != std::string_view::npos) {
            want = static_cast<int>(kLower.find(c));
        }
        EXPECT_EQ(HexDigitValue(c), want) << "byte " << i;
    }
}

TEST(FindSysInfoKey, FirstRowWhoseNameBeginsTheKey) {
    struct Case {
        const char* key;
        const char* row;  // nullptr: no row
    };
    const Case cases[] = {
        {"HostName", "HostName"},
        {"Location", "Location"},
        {"CapVersion", "CapVersion"},
        {"Event", "Event"},
        {"RTSPPort", "RTSPPort"},
        {"RTSPAccessName", "RTSPAccessName"},
        {"Preset", "Preset"},
        {"PTZEnabled", "PTZEnabled"},
        {"CameraNumber", "CameraNumber"},
        {"UartNumber", "UartNumber"},
        {"DINumber", "DINumber"},
        {"DONumber", "DONumber"},
        {"VideoCodec", "VideoCodec"},
        {"AudioCodec", "AudioCodec"},
        {"MotionDetectionMethod", "MotionDetectionMethod"},
        {"StreamingProtocol", "StreamingProtocol"},
        // A key that only begins with a name still finds the row; its form
        // decides later.
        {"HostNameX", "HostName"},
        {"Location0", "Location"},
        {"PresetA-3", "Preset"},
        {"PTZEnabledF", "PTZEnabled"},
        {"RTSPPortal", "RTSPPort"},
        {"MotionDetectionMethodX", "MotionDetectionMethod"},
        // Model is read by the first pass only.
        {"Model", nullptr},
        {"ModelX", nullptr},
        {"Host", nullptr},
        {"Locatio", nullptr},
        {"hostname", nullptr},
        {"HOSTNAME", nullptr},
        {"XHostName", nullptr},
        {" HostName", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const SysInfoKeyRow* row = FindSysInfoKey(c.key);
        if (c.row == nullptr) {
            EXPECT_EQ(row, nullptr) << "found " << row->keyName;
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_STREQ(row->keyName, c.row);
        }
    }
}

// The scan FindSysInfoKey's index stands in for: rows 1 to 16 from the
// top, the first whose name begins key.
const SysInfoKeyRow* ScanForKeyRow(const std::string& key) {
    for (std::size_t i = 1; i < nimbrel::data::kSysInfoKeyRows; ++i) {
        const SysInfoKeyRow& row = nimbrel::data::SysInfoKeyTable[i];
        if (key.starts_with(row.keyName)) {
            return &row;
        }
    }
    return nullptr;
}

TEST(FindSysInfoKey, EveryByteInEveryPlaceFindsWhatTheScanFinds) {
    for (const SysInfoKeyRow& row : nimbrel::data::SysInfoKeyTable) {
        const std::string name = std::string(row.keyName) + "F-9";
        for (std::size_t length = 0; length <= name.size(); ++length) {
            const std::string key = name.substr(0, length);
            ASSERT_EQ(FindSysInfoKey(key), ScanForKeyRow(key)) << key;
        }
        for (std::size_t place = 0; place < name.size(); ++place) {
            for (int byte = 1; byte < 256; ++byte) {
                std::string key = name;
                key[place] = static_cast<char>(byte);
                ASSERT_EQ(FindSysInfoKey(key), ScanForKeyRow(key)) << key;
            }
        }
    }
}

TEST(CheckKeyForm, AcceptsTheFormOfTheChannelCount) {
    struct Case {
        const char* key;
        std::int32_t channels;
        bool accepted;
        std::int32_t channel;  // compared when accepted
        std::int32_t preset;   // compared when accepted by a Preset row
    };
    const Case cases[] = {
        // Exact keys, whatever the channel count.
        {"HostName", 0, true, 0, 0},
        {"HostName", 1, true, 0, 0},
        {"HostName", 15, true, 0, 0},
        {"HostNameX", 1, false, 0, 0},
        {"HostName0", 4, false, 0, 0},
        {"RTSPPortal", 4, false, 0, 0},
        // Per-channel keys under no channel.
        {"Location", 0, false, 0, 0},
        {"Location0", 0, false, 0, 0},
        {"PTZEnabled", 0, false, 0, 0},
        {"Preset0", 0, false, 0, 0},
        {"Preset0-0", 0, false, 0, 0},
        // One channel: bare keys, presets by one decimal digit.
        {"Location", 1, true, 0, 0},
        {"Location0", 1, false, 0, 0},
        {"PTZEnabled", 1, true, 0, 0},
        {"PTZEnabled1", 1, false, 0, 0},
        {"Preset0", 1, true, 0, 0},
        {"Preset7", 1, true, 0, 7},
        {"Preset9", 1, true, 0, 9},
        {"PresetA", 1, false, 0, 0},
        {"Preset", 1, false, 0, 0},
        {"Preset12", 1, false, 0, 0},
        {"Preset0-1", 1, false, 0, 0},
        // Several channels: a hex channel digit, "-" and a decimal preset.
        {"Location", 2, false, 0, 0},
        {"Location1", 2, true, 1, 0},
        {"Location9", 4, true, 9, 0},
        {"LocationA", 4, true, 10, 0},
        {"Locationa", 4, true, 10, 0},
        {"LocationF", 15, true, 15, 0},
        {"Locationf", 15, true, 15, 0},
        {"LocationG", 15, false, 0, 0},
        {"Location10", 15, false, 0, 0},
        {"Location-1", 4, false, 0, 0},
        {"PTZEnabledB", 4, true, 11, 0},
        {"PTZEnabled", 4, false, 0, 0},
        {"Preset2-3", 4, true, 2, 3},
        {"PresetA-3", 4, true, 10, 3},
        {"Presetf-9", 15, true, 15, 9},
        {"Preset0", 4, false, 0, 0},
        {"Preset23", 4, false, 0, 0},
        {"Preset2_3", 4, false, 0, 0},
        {"Preset2-12", 4, false, 0, 0},
        {"Preset2-A", 4, false, 0, 0},
        {"PresetG-1", 4, false, 0, 0},
        {"Preset-23", 4, false, 0, 0},
        {"Preset2-", 4, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.channels) + " channel(s)");
        const SysInfoKeyRow* row = FindSysInfoKey(c.key);
        ASSERT_NE(row, nullptr);
        KeyIndices indices;
        indices.channel = -7;  // not a value the test can give
        indices.preset = -7;
        ASSERT_EQ(CheckKeyForm(c.key, *row, c.channels, indices), c.accepted);
        if (!c.accepted) {
            continue;
        }
        const std::string_view name = row->keyName;
        if (name == "Location" || name == "PTZEnabled" || name == "Preset") {
            EXPECT_EQ(indices.channel, c.channel);
        }
        if (name == "Preset") {
            EXPECT_EQ(indices.preset, c.preset);
        }
    }
}

// ---------------------------------------------------------------------------
// Whole texts: a Model line fixes the channel count, then one key line.

struct FormCase {
    std::string line;
    // What the line stores when there are no channels, one, or several;
    // nullptr when the key is rejected there.
    Change none;
    Change one;
    Change several;
};

Change Loc(int channel) {
    return [channel](SysInfoRecord& r) { SetLocation(r, channel, "v"); };
}
Change Ptz(int channel) {
    return [channel](SysInfoRecord& r) { r.PTZEnabled[channel] = 7; };
}
Change Pre(int channel, int slot) {
    return [channel, slot](SysInfoRecord& r) { SetPreset(r, channel, slot, "v"); };
}
const Change kHost = [](SysInfoRecord& r) { SetHostName(r, "v"); };

std::vector<FormCase> FormCases() {
    return {
        {"HostName=v", kHost, kHost, kHost},
        {"HostNameX=v", nullptr, nullptr, nullptr},
        {"Event0=5", nullptr, nullptr, nullptr},
        {"Location=v", nullptr, Loc(0), nullptr},
        {"Location0=v", nullptr, nullptr, Loc(0)},
        {"Location3=v", nullptr, nullptr, Loc(3)},
        {"Location9=v", nullptr, nullptr, Loc(9)},
        {"LocationA=v", nullptr, nullptr, Loc(10)},
        {"Locationc=v", nullptr, nullptr, Loc(12)},
        {"LocationF=v", nullptr, nullptr, Loc(15)},
        {"Locationf=v", nullptr, nullptr, Loc(15)},
        {"LocationG=v", nullptr, nullptr, nullptr},
        {"Location10=v", nullptr, nullptr, nullptr},
        {"Location 1=v", nullptr, nullptr, nullptr},
        {" \tLocation1 = v", nullptr, nullptr, Loc(1)},
        {"PTZEnabled=7", nullptr, Ptz(0), nullptr},
        {"PTZEnabled0=7", nullptr, nullptr, Ptz(0)},
        {"PTZEnabledB=7", nullptr, nullptr, Ptz(11)},
        {"PTZEnabledf=7", nullptr, nullptr, Ptz(15)},
        {"PTZEnabled12=7", nullptr, nullptr, nullptr},
        {"Preset0=v", nullptr, Pre(0, 0), nullptr},
        {"Preset9=v", nullptr, Pre(0, 9), nullptr},
        {"PresetA=v", nullptr, nullptr, nullptr},
        {"Preset12=v", nullptr, nullptr, nullptr},
        {"Preset=v", nullptr, nullptr, nullptr},
        {"Preset0-1=v", nullptr, nullptr, Pre(0, 1)},
        {"Preset2-3=v", nullptr, nullptr, Pre(2, 3)},
        {"PresetA-3=v", nullptr, nullptr, Pre(10, 3)},
        {"Preseta-3=v", nullptr, nullptr, Pre(10, 3)},
        {"PresetF-9=v", nullptr, nullptr, Pre(15, 9)},
        {"Preset23=v", nullptr, nullptr, nullptr},
        {"Preset2_3=v", nullptr, nullptr, nullptr},
        {"Preset2-12=v", nullptr, nullptr, nullptr},
        {"Preset2-A=v", nullptr, nullptr, nullptr},
        {"PresetG-1=v", nullptr, nullptr, nullptr},
    };
}

struct ModelContext {
    const char* name;
    std::string modelLine;  // "" for a text without one
    std::string stored;     // what Model then holds
    int kind;               // 0 none, 1 one channel, 2 several
};

TEST(ParseKeyForms, PerChannelKeysFollowTheChannelCount) {
    const ModelContext contexts[] = {
        {"no Model line", "", "", 0},
        {"fourth character 0", "Model=KM9072", "KM9072", 0},
        {"one channel", "Model=QB8169", "QB8169", 1},
        {"four channels", "Model=KM5475", "KM5475", 2},
        {"fifteen channels", "Model=ZX9F16", "ZX9F16", 2},
        {"fifteen channels, lower case", "Model=ZX9f16", "ZX9f16", 2},
    };
    for (const ModelContext& context : contexts) {
        SCOPED_TRACE(context.name);
        for (const FormCase& c : FormCases()) {
            SCOPED_TRACE(c.line);
            const Change& stored = context.kind == 0   ? c.none
                                   : context.kind == 1 ? c.one
                                                       : c.several;
            const bool hasModel = !context.modelLine.empty();
            const Change change = [&](SysInfoRecord& r) {
                if (hasModel) {
                    SetModel(r, context.stored);
                }
                if (stored) {
                    stored(r);
                }
            };
            // The Model line decides wherever it stands.
            ExpectParse(hasModel ? context.modelLine + "\n" + c.line : c.line, change);
            if (hasModel) {
                ExpectParse(c.line + "\r\n" + context.modelLine, change);
            }
        }
    }
}

TEST(ParseKeyForms, FourChannelDeviceTakesEveryChannelDigit) {
    // With 4 channels the channel digit is not bounded by the count: all
    // sixteen digits are accepted, and the bare key is not.
    std::string text = "Model=KM5475\nLocation=bare\nPTZEnabled=9\n";
    const std::string digits = "0123456789ABCDEF";
    for (char d : digits) {
        text += std::string("Location") + d + "=loc-" + d + "\n";
        text += std::string("PTZEnabled") + d + "=" + std::to_string(digits.find(d) + 100) + "\n";
    }
    ExpectParse(text, [&](SysInfoRecord& r) {
        SetModel(r, "KM5475");
        for (int c = 0; c < 16; ++c) {
            SetLocation(r, c, std::string("loc-") + digits[static_cast<std::size_t>(c)]);
            r.PTZEnabled[c] = c + 100;
        }
    });
}

}  // namespace
