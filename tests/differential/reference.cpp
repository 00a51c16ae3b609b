// SPDX-License-Identifier: MIT
#include "differential/reference.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/catalogue_tables.hpp"
#include "support/record_layout.hpp"

namespace reference {

namespace {

using nimbrel::test::kServerParamLayout;
using nimbrel::test::kSysInfoLayout;
using nimbrel::test::LayoutOffset;

// ---------------------------------------------------------------------------
// Record images

// Offsets of SysInfoRecord, as documented for hosts (tests/support's
// layout table; the header is checked against it, not used here).
constexpr std::size_t kModel = LayoutOffset(kSysInfoLayout, "Model");
constexpr std::size_t kHostName = LayoutOffset(kSysInfoLayout, "HostName");
constexpr std::size_t kLocation =
    LayoutOffset(kSysInfoLayout, "Location");  // 16 entries of 33 bytes
constexpr std::size_t kPreset =
    LayoutOffset(kSysInfoLayout, "Preset");  // 16 channels of 20 slots of 32 bytes
constexpr std::size_t kRTSPAccessName = LayoutOffset(kSysInfoLayout, "RTSPAccessName");
constexpr std::size_t kPTZEnabled =
    LayoutOffset(kSysInfoLayout, "PTZEnabled");  // 16 entries of 4 bytes
constexpr std::size_t kCapVersion = LayoutOffset(kSysInfoLayout, "CapVersion");
constexpr std::size_t kEvent = LayoutOffset(kSysInfoLayout, "Event");
constexpr std::size_t kRTSPPort = LayoutOffset(kSysInfoLayout, "RTSPPort");
constexpr std::size_t kCameraNumber = LayoutOffset(kSysInfoLayout, "CameraNumber");
constexpr std::size_t kUartNumber = LayoutOffset(kSysInfoLayout, "UartNumber");
constexpr std::size_t kDINumber = LayoutOffset(kSysInfoLayout, "DINumber");
constexpr std::size_t kDONumber = LayoutOffset(kSysInfoLayout, "DONumber");
constexpr std::size_t kVideoCodec = LayoutOffset(kSysInfoLayout, "VideoCodec");
constexpr std::size_t kAudioCodec = LayoutOffset(kSysInfoLayout, "AudioCodec");
constexpr std::size_t kMotionDetectionMethod =
    LayoutOffset(kSysInfoLayout, "MotionDetectionMethod");
constexpr std::size_t kStreamingProtocol = LayoutOffset(kSysInfoLayout, "StreamingProtocol");

// Offsets of ServerParamRecord.
constexpr std::size_t Param(std::string_view name) {
    return LayoutOffset(kServerParamLayout, name);
}

template <std::size_t N>
void PutInt(std::array<unsigned char, N>& image, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        image[offset + i] = static_cast<unsigned char>(u >> (8 * i));  // little-endian
    }
}

template <std::size_t N>
std::int32_t GetInt(const std::array<unsigned char, N>& image, std::size_t offset) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(image[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

// Exactly `length` bytes: the text cut at length, then zeros.
void PutFixedText(SysInfoImage& image, std::size_t offset, const std::string& text,
                  std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        image[offset + i] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    }
}

// The text and its NUL, nothing behind.
void PutTerminatedText(ServerParamImage& image, std::size_t offset, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        image[offset + i] = static_cast<unsigned char>(text[i]);
    }
    image[offset + text.size()] = 0;
}

// ---------------------------------------------------------------------------
// Small text helpers

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    const std::string_view digits = "0123456789ABCDEF";
    const std::string_view lower = "0123456789abcdef";
    if (digits.find(c) != std::string_view::npos) return static_cast<int>(digits.find(c));
    if (lower.find(c) != std::string_view::npos) return static_cast<int>(lower.find(c));
    return -1;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool AllDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), IsDigit);
}

std::string Trim(const std::string& s) {
    std::size_t first = 0;
    while (first < s.size() && IsBlank(s[first])) ++first;
    std::size_t last = s.size();
    while (last > first && IsBlank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

// Splits at every occurrence of separator; n separators give n + 1 pieces.
std::vector<std::string> SplitAll(const std::string& s, char separator) {
    std::vector<std::string> pieces(1);
    for (const char c : s) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// ---------------------------------------------------------------------------
// The text: lines, and each line's key and value

struct Line {
    std::string key;    // empty when the key is not usable
    std::string value;  // trimmed
};

// Every line the parser can use, in text order.
std::vector<Line> UsableLines(const std::string& text) {
    // LF and CR each end one line; nothing behind the first NUL counts.
    std::string body = text.substr(0, text.find('\0'));
    std::replace(body.begin(), body.end(), '\r', '\n');
    std::vector<Line> lines;
    for (const std::string& line : SplitAll(body, '\n')) {
        if (line.size() > 298) continue;  // too long for the line buffer
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string rawValue = line.substr(equals + 1);
        const std::string value = Trim(rawValue);
        if (!rawValue.empty() && value.empty()) continue;  // blanks only
        std::string key = Trim(line.substr(0, equals));
        if (key.size() > 24) key.clear();
        lines.push_back({key, value});
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Keys

enum class Kind { Text, Integer, Version, Tokens };
enum class Form { Exact, Channel, ChannelPreset };

struct Token {
    const char* name;
    std::int32_t bit;
};

const std::vector<Token> kVideoTokens = {{"JPEG", 0x1}, {"H263", 0x2}, {"MP4V", 0x4}};
const std::vector<Token> kAudioTokens = {
    {"G722", 0x100}, {"G729", 0x200}, {"GAMR", 0x800}, {"AAC4", 0x400}};
const std::vector<Token> kProtocolTokens = {
    {"SG_JPEG_HTTP", 0x1},   {"MP_MJPEG_HTTP", 0x2},   {"8072_V_HTTP", 0x4},
    {"8072_AV_TCP", 0x8},    {"8072_AV_UDP", 0x10},    {"9072_AV_HTTP", 0x20},
    {"9072_AV_UDP", 0x40},   {"9072_TALK_HTTP", 0x80}, {"RTSP_RTP_UDP", 0x100},
    {"RTSP_RTP_TCP", 0x200}, {"RTSP_RTP_HTTP", 0x400}, {"RTSP_RTP_MCAST", 0x800},
    {"RTP_MCAST", 0x1000}};

struct Key {
    std::string name;
    Kind kind;
    Form form;
    std::size_t textLength;  // bytes copied, for Kind::Text
    const std::vector<Token>* tokens;
};

// The keys of pass 2, in the order they are tried.  Model is pass 1's.
const std::vector<Key> kKeys = {
    {"HostName", Kind::Text, Form::Exact, 32, nullptr},
    {"Location", Kind::Text, Form::Channel, 32, nullptr},
    {"CapVersion", Kind::Version, Form::Exact, 0, nullptr},
    {"Event", Kind::Integer, Form::Exact, 0, nullptr},
    {"RTSPPort", Kind::Integer, Form::Exact, 0, nullptr},
    {"RTSPAccessName", Kind::Text, Form::Exact, 256, nullptr},
    {"Preset", Kind::Text, Form::ChannelPreset, 32, nullptr},
    {"PTZEnabled", Kind::Integer, Form::Channel, 0, nullptr},
    {"CameraNumber", Kind::Integer, Form::Exact, 0, nullptr},
    {"UartNumber", Kind::Integer, Form::Exact, 0, nullptr},
    {"DINumber", Kind::Integer, Form::Exact, 0, nullptr},
    {"DONumber", Kind::Integer, Form::Exact, 0, nullptr},
    {"VideoCodec", Kind::Tokens, Form::Exact, 0, &kVideoTokens},
    {"AudioCodec", Kind::Tokens, Form::Exact, 0, &kAudioTokens},
    {"MotionDetectionMethod", Kind::Integer, Form::Exact, 0, nullptr},
    {"StreamingProtocol", Kind::Tokens, Form::Exact, 0, &kProtocolTokens},
};

std::size_t Destination(const std::string& name, int channel, int preset) {
    const auto c = static_cast<std::size_t>(channel);
    const auto p = static_cast<std::size_t>(preset);
    if (name == "HostName") return kHostName;
    if (name == "Location") return kLocation + 33 * c;
    if (name == "CapVersion") return kCapVersion;
    if (name == "Event") return kEvent;
    if (name == "RTSPPort") return kRTSPPort;
    if (name == "RTSPAccessName") return kRTSPAccessName;
    if (name == "Preset") return kPreset + 640 * c + 32 * p;
    if (name == "PTZEnabled") return kPTZEnabled + 4 * c;
    if (name == "CameraNumber") return kCameraNumber;
    if (name == "UartNumber") return kUartNumber;
    if (name == "DINumber") return kDINumber;
    if (name == "DONumber") return kDONumber;
    if (name == "VideoCodec") return kVideoCodec;
    if (name == "AudioCodec") return kAudioCodec;
    if (name == "MotionDetectionMethod") return kMotionDetectionMethod;
    return kStreamingProtocol;
}

// Whether the key's form is accepted; sets the channel and preset it names.
bool AcceptForm(const std::string& key, const Key& row, int channels, int& channel, int& preset) {
    const std::string suffix = key.substr(row.name.size());
    channel = 0;
    preset = 0;
    switch (row.form) {
        case Form::Exact: return suffix.empty();
        case Form::Channel:
            if (channels == 1) return suffix.empty();
            if (channels >= 2 && suffix.size() == 1 && HexValue(suffix[0]) >= 0) {
                channel = HexValue(suffix[0]);
                return true;
            }
            return false;
        case Form::ChannelPreset:
            if (channels == 1 && suffix.size() == 1 && IsDigit(suffix[0])) {
                preset = suffix[0] - '0';
                return true;
            }
            if (channels >= 2 && suffix.size() == 3 && HexValue(suffix[0]) >= 0 &&
                suffix[1] == '-' && IsDigit(suffix[2])) {
                channel = HexValue(suffix[0]);
                preset = suffix[2] - '0';
                return true;
            }
            return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Values

std::optional<std::int32_t> IntegerValue(const std::string& value) {
    if (!AllDigits(value)) return std::nullopt;
    std::string digits = value.substr(std::min(value.find_first_not_of('0'), value.size()));
    if (digits.size() > 10) return INT32_MAX;
    const long long number = digits.empty() ? 0 : std::stoll(digits);
    return static_cast<std::int32_t>(std::min<long long>(number, INT32_MAX));
}

std::optional<std::int32_t> VersionValue(const std::string& value) {
    if (value.size() > 4 || !AllDigits(value)) return std::nullopt;
    const std::string major = value.substr(0, 2);
    const std::string minor = value.size() > 2 ? value.substr(2) : "";
    const int majorNumber = major.empty() ? 0 : std::stoi(major);
    const int minorNumber = minor.empty() ? 0 : std::stoi(minor);
    return majorNumber * 65536 + minorNumber;
}

// The bits of the tokens a list names.  A piece of more than 20 characters
// as written, or of more than 18 once trimmed, names nothing.
std::int32_t TokenBits(const std::string& value, const std::vector<Token>& tokens) {
    std::int32_t bits = 0;
    for (const std::string& piece : SplitAll(value, ',')) {
        if (piece.size() > 20) continue;
        const std::string name = Trim(piece);
        if (name.size() > 18) continue;
        for (const Token& token : tokens) {
            if (name == token.name) {
                bits |= token.bit;
                break;
            }
        }
    }
    return bits;
}

// ---------------------------------------------------------------------------
// Model

struct Special {
    std::string prefix;
    std::string family;
};

std::vector<Special> Specials() {
    std::vector<Special> specials;
    for (const auto& row : nimbrel::data::SpecialPrefixTable) {
        specials.push_back({row.prefix, row.family});
    }
    return specials;
}

// Stores a Model value; returns the channel count it gives.
int StoreModel(SysInfoImage& image, const std::string& value) {
    bool stored = false;
    for (const Special& special : Specials()) {
        if (StartsWith(value, special.prefix)) {
            // The rewrite writes its terminating NUL too: byte 40 when the
            // result has 40 characters.
            const std::string model = special.family + value.substr(9, 34);
            PutFixedText(image, kModel, model, 40);
            image[kModel + model.size()] = 0;
            stored = true;
            break;
        }
    }
    if (!stored && value.size() <= 40) {
        PutFixedText(image, kModel, value, 40);
    }
    const int digit = HexValue(static_cast<char>(image[kModel + 3]));
    return digit >= 0 ? digit : 1;
}

}  // namespace

SysInfoImage ParseSysInfo(const std::string& text, const SysInfoImage& before) {
    SysInfoImage image = before;
    for (std::size_t c = 0; c < 16; ++c) PutInt(image, kPTZEnabled + 4 * c, -1);
    PutInt(image, kCapVersion, -1);
    PutInt(image, kEvent, -1);
    PutInt(image, kCameraNumber, 1);
    PutInt(image, kMotionDetectionMethod, 1);
    PutInt(image, kVideoCodec, 0);
    PutInt(image, kAudioCodec, 0);
    PutInt(image, kStreamingProtocol, 0);

    const std::vector<Line> lines = UsableLines(text);

    int channels = 0;
    for (const Line& line : lines) {
        if (line.key == "Model") channels = StoreModel(image, line.value);
    }

    for (const Line& line : lines) {
        const auto row = std::find_if(kKeys.begin(), kKeys.end(),
                                      [&](const Key& k) { return StartsWith(line.key, k.name); });
        if (line.key.empty() || row == kKeys.end()) continue;
        int channel = 0;
        int preset = 0;
        if (!AcceptForm(line.key, *row, channels, channel, preset)) continue;
        const std::size_t at = Destination(row->name, channel, preset);
        switch (row->kind) {
            case Kind::Text: PutFixedText(image, at, line.value, row->textLength); break;
            case Kind::Integer:
                if (const auto number = IntegerValue(line.value)) PutInt(image, at, *number);
                break;
            case Kind::Version:
                if (const auto version = VersionValue(line.value)) PutInt(image, at, *version);
                break;
            case Kind::Tokens:
                PutInt(image, at, GetInt(image, at) | TokenBits(line.value, *row->tokens));
                break;
        }
    }
    return image;
}

std::optional<std::string> FriendlyName(const std::string& model) {
    if (model.size() >= 14) {
        for (const Special& special : Specials()) {
            if (StartsWith(model, special.prefix)) {
                return special.family + model.substr(9, 5);
            }
        }
    }
    if (model.size() < 11) return std::nullopt;
    for (const auto& row : nimbrel::data::ModelFamilyTable) {
        if (StartsWith(model, row.model)) return model.substr(0, 11);
    }
    return std::nullopt;
}

std::optional<ServerParamImage> ParamsByFriendlyName(const std::string& name,
                                                     const ServerParamImage& before) {
    std::string family;
    for (const auto& row : nimbrel::data::ModelFamilyTable) {
        if (StartsWith(name, row.model)) {
            family = row.family;
            break;
        }
    }
    const ServerParamRecord* params = nullptr;
    for (const auto& row : nimbrel::data::FamilyParamTable) {
        if (family == row.name) {
            params = &row;
            break;
        }
    }
    if (params == nullptr) return std::nullopt;

    ServerParamImage image = before;
    PutTerminatedText(image, Param("name"), name.substr(0, 39));
    PutInt(image, Param("cameraNumber"), params->cameraNumber);
    PutInt(image, Param("uartNumber"), params->uartNumber);
    PutInt(image, Param("diNumber"), params->diNumber);
    PutInt(image, Param("doNumber"), params->doNumber);
    PutInt(image, Param("videoCodecMask"), params->videoCodecMask);
    PutInt(image, Param("audioCodecMask"), params->audioCodecMask);
    const struct {
        const char* field;
        const char* text;
    } paths[] = {{"mediaPath", params->mediaPath},
                 {"downstreamPath", params->downstreamPath},
                 {"upstreamPath", params->upstreamPath},
                 {"quadViewPath", params->quadViewPath},
                 {"cameraControlPath", params->cameraControlPath},
                 {"recallPath", params->recallPath},
                 {"presetPath", params->presetPath},
                 {"getDIPath", params->getDIPath},
                 {"setDOPath", params->setDOPath},
                 {"sendDataPath", params->sendDataPath}};
    for (const auto& path : paths) {
        PutTerminatedText(image, Param(path.field), path.text);
    }
    PutInt(image, Param("auxValue1"), params->auxValue1);
    PutTerminatedText(image, Param("auxText"), params->auxText);
    PutInt(image, Param("auxValue2"), params->auxValue2);
    PutInt(image, Param("auxValue3"), params->auxValue3);
    PutInt(image, Param("auxValue4"), params->auxValue4);
    PutInt(image, Param("auxValue5"), params->auxValue5);
    return image;
}

std::optional<ServerParamImage> ParamsByModel(const std::string& model,
                                              const ServerParamImage& before) {
    const std::optional<std::string> name = FriendlyName(model);
    if (!name) return std::nullopt;
    return ParamsByFriendlyName(*name, before);
}

void DataFilePath::Set(const std::string& path) {
    stored_ = path.substr(0, std::min(path.find('\0'), std::size_t{259}));
}

std::optional<std::string> DataFilePath::Get() const {
    if (stored_.empty()) return std::nullopt;
    return stored_;
}

}  // namespace reference
