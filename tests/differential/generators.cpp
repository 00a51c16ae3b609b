// SPDX-License-Identifier: MIT
#include "differential/generators.hpp"

#include <cctype>
#include <cstddef>
#include <string_view>
#include <vector>

#include "data/catalogue_tables.hpp"

namespace differential {

namespace {

std::size_t Below(Random& random, std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

std::size_t Between(Random& random, std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
}

bool Percent(Random& random, std::size_t percent) {
    return Below(random, 100) < percent;
}

template <typename T>
const T& PickFrom(Random& random, const std::vector<T>& items) {
    return items[Below(random, items.size())];
}

constexpr std::string_view kAlnum =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kModelTail = "ABCDEFGHNPRSTWXYZ0123456789-x";
constexpr std::string_view kTextCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \t=,.-_/:#[]";

std::string FromAlphabet(Random& random, std::size_t length, std::string_view alphabet) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) {
        s += alphabet[Below(random, alphabet.size())];
    }
    return s;
}

// Any byte but NUL, LF and CR.
std::string AnyBytes(Random& random, std::size_t length) {
    std::string s;
    while (s.size() < length) {
        const auto c = static_cast<char>(Between(random, 1, 255));
        if (c != '\n' && c != '\r') s += c;
    }
    return s;
}

std::string Blanks(Random& random, std::size_t most) {
    return FromAlphabet(random, Below(random, most + 1), " \t");
}

const std::vector<std::string>& CatalogueModels() {
    static const std::vector<std::string> models = [] {
        std::vector<std::string> m;
        for (const auto& row : nimbrel::data::ModelFamilyTable) m.emplace_back(row.model);
        return m;
    }();
    return models;
}

const std::vector<std::string>& SpecialPrefixes() {
    static const std::vector<std::string> prefixes = [] {
        std::vector<std::string> p;
        for (const auto& row : nimbrel::data::SpecialPrefixTable) p.emplace_back(row.prefix);
        return p;
    }();
    return prefixes;
}

const std::vector<std::string>& FamilyCodes() {
    static const std::vector<std::string> families = [] {
        std::vector<std::string> f;
        for (const auto& row : nimbrel::data::FamilyParamTable) f.emplace_back(row.name);
        return f;
    }();
    return families;
}

// One byte changed, lower-cased, or cut by one.
std::string NearMiss(Random& random, std::string s) {
    switch (Below(random, 3)) {
        case 0: s[Below(random, s.size())] = kAlnum[Below(random, kAlnum.size())]; break;
        case 1:
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            break;
        default: s.pop_back(); break;
    }
    return s;
}

std::string PadTo(Random& random, std::string s, std::size_t length) {
    if (s.size() < length) s += FromAlphabet(random, length - s.size(), kModelTail);
    return s;
}

const std::vector<std::string> kKeys = {"Model",
                                        "HostName",
                                        "Location",
                                        "CapVersion",
                                        "Event",
                                        "RTSPPort",
                                        "RTSPAccessName",
                                        "Preset",
                                        "PTZEnabled",
                                        "CameraNumber",
                                        "UartNumber",
                                        "DINumber",
                                        "DONumber",
                                        "VideoCodec",
                                        "AudioCodec",
                                        "MotionDetectionMethod",
                                        "StreamingProtocol"};

const std::vector<std::string> kTokens = {
    "JPEG",         "H263",         "MP4V",          "G722",           "G729",
    "GAMR",         "AAC4",         "SG_JPEG_HTTP",  "MP_MJPEG_HTTP",  "8072_V_HTTP",
    "8072_AV_TCP",  "8072_AV_UDP",  "9072_AV_HTTP",  "9072_AV_UDP",    "9072_TALK_HTTP",
    "RTSP_RTP_UDP", "RTSP_RTP_TCP", "RTSP_RTP_HTTP", "RTSP_RTP_MCAST", "RTP_MCAST"};

std::string KeySuffix(Random& random) {
    const std::size_t roll = Below(random, 100);
    if (roll < 40) return "";
    if (roll < 60) return std::string(1, "0123456789ABCDEFabcdef"[Below(random, 22)]);
    if (roll < 75) {
        return std::string(1, "0123456789ABCDEFaf"[Below(random, 18)]) + "-" +
               std::string(1, "0123456789"[Below(random, 10)]);
    }
    if (roll < 85) return FromAlphabet(random, Between(random, 1, 3), "0123456789ABCDEFafgXZ-_ ");
    if (roll < 90) return FromAlphabet(random, 2, "0123456789");
    if (roll < 95) return "-" + FromAlphabet(random, Between(random, 1, 2), "0123456789");
    return FromAlphabet(random, Between(random, 4, 20), kAlnum);
}

std::string IntegerValue(Random& random) {
    static const std::vector<std::string> special = {"",
                                                     "0",
                                                     "007",
                                                     "2147483647",
                                                     "2147483648",
                                                     "2147483646",
                                                     "2147483640",
                                                     "2147483639",
                                                     "21474836470",
                                                     "0002147483646",
                                                     "99999999999",
                                                     "4294967296",
                                                     "+554",
                                                     "-1",
                                                     "554a",
                                                     "5 54",
                                                     "0x10",
                                                     "1.5",
                                                     "00000000000000000000042"};
    if (Percent(random, 40)) return PickFrom(random, special);
    return FromAlphabet(random, Between(random, 1, 12), "0123456789");
}

std::string VersionValue(Random& random) {
    static const std::vector<std::string> special = {
        "", "0102", "12", "1", "123", "1234", "9999", "0000", "12345", "1.2", "-1", "01 2", "a1"};
    if (Percent(random, 50)) return PickFrom(random, special);
    return FromAlphabet(random, Between(random, 0, 6), "0123456789");
}

std::string TokenPiece(Random& random) {
    const std::size_t roll = Below(random, 100);
    const std::string& token = PickFrom(random, kTokens);
    if (roll < 50) return Blanks(random, 2) + token + Blanks(random, 2);
    if (roll < 60) return NearMiss(random, token);
    if (roll < 75) {
        // Blanks that bring the piece to 17 to 23 characters as written.
        std::string piece = token;
        const std::size_t target = Between(random, 17, 23);
        while (piece.size() < target) {
            piece = Percent(random, 50) ? " " + piece : piece + "\t";
        }
        return piece;
    }
    if (roll < 85) return Blanks(random, 3);
    return FromAlphabet(random, Between(random, 1, 25), "ABCDEFGHIJKLMNOPRSTUVX_0123456789 ");
}

std::string TokenList(Random& random) {
    std::string list;
    const std::size_t pieces = Between(random, 1, 6);
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i > 0) list += ",";
        list += TokenPiece(random);
    }
    return list;
}

std::string TextValue(Random& random) {
    const std::size_t roll = Below(random, 100);
    if (roll < 60) return FromAlphabet(random, Between(random, 0, 40), kTextCharacters);
    if (roll < 75) return FromAlphabet(random, Between(random, 28, 36), kTextCharacters);
    if (roll < 90) return FromAlphabet(random, Between(random, 250, 290), kTextCharacters);
    return AnyBytes(random, Between(random, 0, 40));
}

std::string ValueFor(Random& random, const std::string& key) {
    if (Percent(random, 4)) return Blanks(random, 3) + " ";  // blanks only
    if (key == "Model") return ModelString(random);
    if (key == "CapVersion") return VersionValue(random);
    if (key == "VideoCodec" || key == "AudioCodec" || key == "StreamingProtocol") {
        return TokenList(random);
    }
    if (key == "HostName" || key == "Location" || key == "RTSPAccessName" || key == "Preset") {
        return TextValue(random);
    }
    return IntegerValue(random);
}

std::string KeyLine(Random& random) {
    const std::string& base = PickFrom(random, kKeys);
    std::string key = base + KeySuffix(random);
    if (Percent(random, 4)) {
        key[Below(random, key.size())] ^= 0x20;  // one letter in the other case
    }
    if (Percent(random, 2)) key = FromAlphabet(random, Between(random, 20, 30), kAlnum);
    return Blanks(random, 2) + key + Blanks(random, 2) + "=" + Blanks(random, 2) +
           ValueFor(random, base) + Blanks(random, 2);
}

// A usable-looking line padded to exactly length characters, with letters
// or with blanks that trimming would remove.
std::string LineOfLength(Random& random, std::size_t length) {
    static const std::vector<std::string> keys = {"HostName",   "RTSPAccessName", "Model",
                                                  "VideoCodec", "RTSPPort",       "Location"};
    std::string line = PickFrom(random, keys) + "=";
    if (line == "Model=") line += "KM5475";
    if (line == "VideoCodec=") line += "JPEG,";
    if (line == "RTSPPort=") line += "554";
    const std::string_view pad = Percent(random, 50) ? std::string_view("x") : " ";
    while (line.size() < length) line += pad;
    return line;
}

std::string OtherLine(Random& random) {
    static const std::vector<std::string> lines = {"",
                                                   "   ",
                                                   "\t",
                                                   "no equals sign",
                                                   "=value",
                                                   "   =x",
                                                   "#Comment=1",
                                                   "[Section]",
                                                   "HostNameX=a",
                                                   "model=KM5475",
                                                   "Model1=KM5475",
                                                   "Model = KM5475",
                                                   "==",
                                                   "HostName=a=b"};
    return PickFrom(random, lines);
}

std::string LineEnd(Random& random) {
    const std::size_t roll = Below(random, 100);
    if (roll < 55) return "\n";
    if (roll < 75) return "\r\n";
    if (roll < 90) return "\r";
    if (roll < 95) return "\n\r";
    return "\n\n";
}

}  // namespace

std::string ModelString(Random& random) {
    const std::size_t roll = Below(random, 100);
    const std::string& model = PickFrom(random, CatalogueModels());
    const std::string& special = PickFrom(random, SpecialPrefixes());
    if (roll < 25) return model + FromAlphabet(random, Below(random, 11), kModelTail);
    if (roll < 45) {
        static const std::vector<std::size_t> tails = {0, 1, 2, 3, 4, 5, 6, 7, 8, 33, 34, 35, 40};
        return special + FromAlphabet(random, PickFrom(random, tails), kModelTail);
    }
    if (roll < 55) return PadTo(random, NearMiss(random, model), Between(random, 9, 14));
    if (roll < 62) return NearMiss(random, special) + FromAlphabet(random, 5, kModelTail);
    if (roll < 75) {
        static const std::vector<std::size_t> lengths = {10, 11, 13, 14, 15};
        const std::size_t length = PickFrom(random, lengths);
        const std::string& start = Percent(random, 50) ? model : special;
        return PadTo(random, start, length).substr(0, length);
    }
    if (roll < 82) return PadTo(random, model, Between(random, 38, 43));
    if (roll < 92) return FromAlphabet(random, Below(random, 46), kAlnum);
    return AnyBytes(random, Below(random, 21));
}

std::string FriendlyNameString(Random& random) {
    const std::size_t roll = Below(random, 100);
    const std::string& model = PickFrom(random, CatalogueModels());
    if (roll < 30) return ModelString(random).substr(0, 11);
    if (roll < 40) return model;
    if (roll < 50) return PickFrom(random, FamilyCodes());
    if (roll < 70) return PadTo(random, model, Between(random, 36, 45));
    if (roll < 75) return PadTo(random, model, Between(random, 60, 300));
    if (roll < 85) return ModelString(random);
    if (roll < 90) return "";
    return NearMiss(random, model) + FromAlphabet(random, Below(random, 6), kModelTail);
}

std::string PathString(Random& random) {
    const std::size_t roll = Below(random, 100);
    if (roll < 10) return "";
    if (roll < 40) return AnyBytes(random, Between(random, 257, 262));
    if (roll < 50) return AnyBytes(random, Between(random, 263, 300));
    return FromAlphabet(random, Between(random, 1, 60), "abcXYZ019 ./\\:-_");
}

std::string DeviceText(Random& random) {
    std::vector<std::string> lines;
    const std::size_t count = Below(random, 41);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t roll = Below(random, 100);
        if (roll < 75) {
            lines.push_back(KeyLine(random));
        } else if (roll < 85) {
            lines.push_back(OtherLine(random));
        } else {
            static const std::vector<std::size_t> lengths = {296, 297, 298, 299, 300, 301, 450};
            lines.push_back(LineOfLength(random, PickFrom(random, lengths)));
        }
    }
    // Most texts name a model, somewhere, once or more.
    const std::size_t models = Percent(random, 75) ? Between(random, 1, 3) : 0;
    for (std::size_t i = 0; i < models; ++i) {
        const std::string line = Blanks(random, 1) + "Model" + Blanks(random, 1) + "=" +
                                 Blanks(random, 1) + ModelString(random);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Below(random, lines.size() + 1)),
                     line);
    }

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || Percent(random, 50)) text += LineEnd(random);
    }
    if (Percent(random, 5)) {
        text += '\0';
        text += "HostName=behind the end\nModel=KM5475\nVideoCodec=JPEG";
    }
    return text;
}

}  // namespace differential
