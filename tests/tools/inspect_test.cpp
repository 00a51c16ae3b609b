// SPDX-License-Identifier: MIT
// nimbrel inspect: each device set against its family, in both forms; the
// RTSP and HTTP addresses it builds for a host; the rules for the host and
// for what goes into an address's path; and the failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "escape.hpp"
#include "inspect.hpp"
#include "json_output.hpp"
#include "nimbrel.h"
#include "text_output.hpp"
#include "tool_runner.hpp"
#include "url_text.hpp"

namespace tool_test {
namespace {

using json = nlohmann::ordered_json;  // keeps the order the tool wrote

constexpr const char* kUsageLine =
    "Usage: nimbrel inspect [--host HOST] [--http-port N] [--json] [--encoding NAME]"
    " [--user NAME[:PASSWORD]] [--timeout SECONDS] [--cacert FILE] [--insecure] [FILE]";

// What inspect says of a model that no catalogue row begins.
constexpr const char* kNoModelPrefix =
    ": a model string is the device's Model value: at least 11 characters, beginning with one "
    "of the model prefixes that nimbrel models lists\n";

json ParseJson(const std::string& path) {
    return json::parse(RunTool({"parse", "--json", path}).out);
}

std::vector<std::string> Keys(const json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += (text.empty() ? "" : " ") + arg;
    }
    return text;
}

json Tokens(int value, std::vector<std::string> tokens) {
    return json{{"value", value}, {"tokens", tokens}, {"otherBits", 0}};
}

// Runs inspect on a file and parses the JSON it prints.
json InspectJsonOf(const std::string& path, const std::string& host, int status = 0) {
    const ToolRun run = RunTool({"inspect", "--json", path, "--host", host});
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    return json::parse(run.out);
}

struct TextCase {
    const char* name;
    std::string (*path)(std::string_view);  // ExamplePath or FixturePath
    const char* device;
    const char* host;
    const char* expectedFile;
    int status;
    std::string err;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase kTextCases[] = {
    {"OneChannelCamera", ExamplePath, "camera", "lobby-cam.example", "inspect-camera.txt", 0, ""},
    {"FourChannelServer", ExamplePath, "video-server", "192.0.2.40", "inspect-video-server.txt", 0,
     ""},
    {"SpeedDomeAtIPv6", ExamplePath, "speed-dome", "[2001:db8::40]", "inspect-speed-dome.txt", 0,
     ""},
    // Codecs in all three columns, RTSPPort 0 and an access name that
    // needs encoding.
    {"EncodedAccess", FixturePath, "encoded-access", "stair-cam.example",
     "inspect-encoded-access.txt", 0, ""},
    // The device part in full, the family part saying it is unknown.
    {"UnknownModel", FixturePath, "unknown-model", "mystery-box.example",
     "inspect-unknown-model.txt", 1,
     std::string("nimbrel: unknown model \"ZX9100-MYST\"") + kNoModelPrefix},
};

class ToolInspectText : public ::testing::TestWithParam<TextCase> {};

// The text form matches the checked-in file byte for byte, whether the
// text comes from a file, from "-" or from standard input by default.
TEST_P(ToolInspectText, MatchesExpectedFile) {
    const TextCase& c = GetParam();
    const std::string path = c.path(c.device);
    const std::string expected = ReadFile(ExpectedPath(c.expectedFile));
    const std::vector<std::vector<std::string>> invocations = {
        {"inspect", path, "--host", c.host},
        {"inspect", "--host", c.host, "-"},
        {"inspect", "--host", c.host},
    };
    for (const std::vector<std::string>& args : invocations) {
        SCOPED_TRACE(Joined(args));
        const ToolRun run = RunTool(args, RunOptions{ReadFile(path)});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, expected);
    }
}

// Without --host the view is the same up to where the addresses begin,
// and nothing follows.
TEST_P(ToolInspectText, WithoutHostTheAddressesAreLeftOut) {
    const TextCase& c = GetParam();
    const std::string expected = ReadFile(ExpectedPath(c.expectedFile));
    const std::size_t addresses = expected.find("\nAddresses\n");
    ASSERT_NE(addresses, std::string::npos);
    const ToolRun run = RunTool({"inspect", c.path(c.device)});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, expected.substr(0, addresses + 1));
}

// The family part of each device is what lookup gives for its model, and
// there is one HTTP address for each non-empty path of that family, in
// record order, and for no other.
TEST_P(ToolInspectText, FamilyAndAddressesAgreeWithLookup) {
    const TextCase& c = GetParam();
    const json j = InspectJsonOf(c.path(c.device), c.host, c.status);
    const std::string model = j.at("device").at("Model");
    const ToolRun lookupRun = RunTool({"lookup", "--json", model});
    if (c.status != 0) {
        EXPECT_EQ(lookupRun.status, c.status);
        EXPECT_TRUE(j.at("family").is_null());
        EXPECT_TRUE(j.at("comparison").is_null());
        EXPECT_EQ(j.at("addresses").at("http"), json::object());
        return;
    }
    ASSERT_EQ(lookupRun.status, 0) << lookupRun.err;
    const json lookup = json::parse(lookupRun.out);
    const json& params = lookup.at("family");
    EXPECT_EQ(j.at("family"), params);

    json http = json::object();
    for (const char* field :
         {"mediaPath", "downstreamPath", "upstreamPath", "quadViewPath", "cameraControlPath",
          "recallPath", "presetPath", "getDIPath", "setDOPath", "sendDataPath"}) {
        const std::string path = params.at(field);
        if (!path.empty()) {
            http[field] = "http://" + std::string(c.host) + path;
        }
    }
    EXPECT_EQ(j.at("addresses").at("http"), http);
    EXPECT_EQ(j.at("addresses").at("host"), c.host);
}

INSTANTIATE_TEST_SUITE_P(Devices, ToolInspectText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The four-channel server read back field by field: every key in order,
// every value.
TEST(ToolInspectJson, FourChannelServerReadBack) {
    const json j = InspectJsonOf(ExamplePath("video-server"), "192.0.2.40");
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"device", "family", "comparison", "addresses"}));

    // The device object is parse's, the family object lookup's.
    const json& device = j.at("device");
    EXPECT_EQ(device, ParseJson(ExamplePath("video-server")));
    EXPECT_EQ(device.at("Model"), "KM5475-VS04");
    EXPECT_EQ(device.at("HostName"), "yard-server");
    EXPECT_EQ(device.at("channelCount"), 4);
    EXPECT_EQ(device.at("channels").at(0).at("Preset").at(1), "Gate open");
    EXPECT_EQ(device.at("channels").at(3).at("Location"), "Yard");
    EXPECT_EQ(device.at("VideoCodec"), Tokens(1, {"JPEG"}));
    EXPECT_EQ(device.at("AudioCodec"), Tokens(0, {}));
    EXPECT_EQ(device.at("StreamingProtocol"), Tokens(3, {"SG_JPEG_HTTP", "MP_MJPEG_HTTP"}));

    const json& family = j.at("family");
    EXPECT_EQ(family, json::parse(RunTool({"lookup", "--json", "KM5475-VS04"}).out).at("family"));
    EXPECT_EQ(family.at("FriendlyName"), "KM5475-VS04");
    EXPECT_EQ(family.at("familyCode"), "KM5475");
    EXPECT_EQ(family.at("mediaPath"), "/cgi-bin/video.jpg");
    // Each count of the device beside the family's.
    struct Count {
        const char* deviceKey;
        const char* familyKey;
        int value;
    };
    for (const Count& count :
         {Count{"CameraNumber", "cameraNumber", 4}, Count{"UartNumber", "uartNumber", 2},
          Count{"DINumber", "diNumber", 4}, Count{"DONumber", "doNumber", 2}}) {
        EXPECT_EQ(device.at(count.deviceKey), count.value) << count.deviceKey;
        EXPECT_EQ(family.at(count.familyKey), count.value) << count.familyKey;
    }
    EXPECT_EQ(family.at("videoCodecMask"), Tokens(1, {"JPEG"}));
    EXPECT_EQ(family.at("audioCodecMask"), Tokens(0, {}));

    const json none = Tokens(0, {});
    EXPECT_EQ(j.at("comparison"),
              (json{{"VideoCodec",
                     {{"both", Tokens(1, {"JPEG"})}, {"deviceOnly", none}, {"familyOnly", none}}},
                    {"AudioCodec", {{"both", none}, {"deviceOnly", none}, {"familyOnly", none}}}}));

    EXPECT_EQ(j.at("addresses"),
              (json{{"host", "192.0.2.40"},
                    {"httpPort", nullptr},
                    {"rtsp", "rtsp://192.0.2.40:8554/media/stream"},
                    {"http",
                     {{"mediaPath", "http://192.0.2.40/cgi-bin/video.jpg"},
                      {"quadViewPath", "http://192.0.2.40/cgi-bin/quad.cgi"},
                      {"cameraControlPath", "http://192.0.2.40/cgi-bin/control.cgi"},
                      {"recallPath", "http://192.0.2.40/cgi-bin/recall.cgi"},
                      {"presetPath", "http://192.0.2.40/cgi-bin/preset.cgi"},
                      {"getDIPath", "http://192.0.2.40/setup/getdi.cgi"},
                      {"setDOPath", "http://192.0.2.40/setup/setdo.cgi"},
                      {"sendDataPath", "http://192.0.2.40/cgi-bin/senddata.cgi"}}}}));
}

// An access name with a space, "%", "?" and "#": each is encoded, "/"
// is kept, and RTSPPort 0 gives port 554.  The codecs fall in all three
// columns of the comparison.
TEST(ToolInspectJson, AccessNameIsEncoded) {
    const json j = InspectJsonOf(FixturePath("encoded-access"), "stair-cam.example");
    EXPECT_EQ(j.at("addresses").at("rtsp"),
              "rtsp://stair-cam.example:554/live%20stream/50%25%3Fx%231");
    EXPECT_EQ(j.at("comparison"), (json{{"VideoCodec",
                                         {{"both", Tokens(4, {"MP4V"})},
                                          {"deviceOnly", Tokens(1, {"JPEG"})},
                                          {"familyOnly", Tokens(0, {})}}},
                                        {"AudioCodec",
                                         {{"both", Tokens(0x400, {"AAC4"})},
                                          {"deviceOnly", Tokens(0x100, {"G722"})},
                                          {"familyOnly", Tokens(0x800, {"GAMR"})}}}}));
}

// An unknown model: the device part in full, null where the family and
// the comparison would be, the RTSP address without HTTP ones, and the
// message and status of an unknown model.
TEST(ToolInspectJson, UnknownModelKeepsTheDevicePart) {
    const ToolRun run =
        RunTool({"inspect", "--json", FixturePath("unknown-model"), "--host", "[::1]"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("nimbrel: unknown model \"ZX9100-MYST\"") + kNoModelPrefix);
    const json j = json::parse(run.out);
    const json& device = j.at("device");
    EXPECT_EQ(device.at("Model"), "ZX9100-MYST");
    EXPECT_EQ(device.at("HostName"), "mystery-box");
    EXPECT_EQ(device.at("channelCount"), 1);
    EXPECT_EQ(device, ParseJson(FixturePath("unknown-model")));
    EXPECT_EQ(device.at("channels").at(0).at("Location"), "Back door");
    EXPECT_EQ(device.at("channels").at(0).at("Preset").at(4), "Gate");
    EXPECT_EQ(device.at("UartNumber"), 1);
    EXPECT_EQ(device.at("DINumber"), 2);
    EXPECT_EQ(device.at("VideoCodec"), Tokens(3, {"JPEG", "H263"}));
    EXPECT_EQ(device.at("AudioCodec"), Tokens(0x200, {"G729"}));
    EXPECT_TRUE(j.at("family").is_null());
    EXPECT_TRUE(j.at("comparison").is_null());
    EXPECT_EQ(j.at("addresses"), (json{{"host", "[::1]"},
                                       {"httpPort", nullptr},
                                       {"rtsp", "rtsp://[::1]:8554/stream1"},
                                       {"http", json::object()}}));
}

// A text without any Model line is an unknown model too, shown as such.
TEST(ToolInspect, TextWithoutModel) {
    const ScratchFile file("HostName=bare\n");
    const ToolRun run = RunTool({"inspect", file.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("nimbrel: unknown model \"\"") + kNoModelPrefix);
    EXPECT_EQ(run.out,
              "Model                  (none)\n"
              "FriendlyName           (not in the catalogue)\n"
              "Family                 (not in the catalogue)\n"
              "HostName               bare\n"
              "Channel count          (unknown)\n"
              "Codecs                 device\n"
              "  VideoCodec           none\n"
              "  AudioCodec           none\n"
              "Counts                 device\n"
              "  CameraNumber         1\n"
              "  UartNumber           0\n"
              "  DINumber             0\n"
              "  DONumber             0\n"
              "StreamingProtocol      none\n");
}

struct RtspCase {
    const char* name;
    std::string lines;
    std::optional<std::string> address;  // for host "h"
    const char* noAddress = "";          // the text form's RTSP line without one
};

void PrintTo(const RtspCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolInspectRtsp : public ::testing::TestWithParam<RtspCase> {};

TEST_P(ToolInspectRtsp, AddressFromPortAndAccessName) {
    const RtspCase& c = GetParam();
    const ScratchFile file("Model=QB2169-NV01\n" + c.lines);
    const json j = InspectJsonOf(file.path(), "h");
    if (c.address) {
        EXPECT_EQ(j.at("addresses").at("rtsp"), *c.address);
    } else {
        EXPECT_TRUE(j.at("addresses").at("rtsp").is_null());
    }
    const ToolRun run = RunTool({"inspect", file.path(), "--host", "h"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nAddresses\n  RTSP                 " +
                           c.address.value_or(c.noAddress) + "\n"),
              std::string::npos)
        << run.out;
}

const RtspCase kRtspCases[] = {
    {"NoPortLine", "RTSPAccessName=live.sdp\n", "rtsp://h:554/live.sdp"},
    {"EmptyPort", "RTSPPort=\nRTSPAccessName=a\n", "rtsp://h:554/a"},
    {"ZeroPort", "RTSPPort=0\nRTSPAccessName=a\n", "rtsp://h:554/a"},
    // The parser refuses a sign and keeps the 0 it had.
    {"RefusedNegativePort", "RTSPPort=-1\nRTSPAccessName=a\n", "rtsp://h:554/a"},
    {"GivenPort", "RTSPPort=8554\nRTSPAccessName=a\n", "rtsp://h:8554/a"},
    {"FirstPort", "RTSPPort=1\nRTSPAccessName=a\n", "rtsp://h:1/a"},
    {"LastPort", "RTSPPort=65535\nRTSPAccessName=a\n", "rtsp://h:65535/a"},
    {"PastLastPort", "RTSPPort=65536\nRTSPAccessName=a\n", std::nullopt,
     "(none: RTSPPort 65536 is no port number)"},
    {"SaturatedPort", "RTSPPort=99999999999\n", std::nullopt,
     "(none: RTSPPort 2147483647 is no port number)"},
    {"NoAccessName", "RTSPPort=554\n", "rtsp://h:554/"},
    {"LeadingSlashIsNotDoubled", "RTSPAccessName=/a/b\n", "rtsp://h:554/a/b"},
    {"NonAsciiBytes", "RTSPAccessName=caf\xC3\xA9 \xE9\n", "rtsp://h:554/caf%C3%A9%20%E9"},
    {"KeptPunctuation", "RTSPAccessName=a-b_c.d~e!$&'()*+,;=:@/f\n",
     "rtsp://h:554/a-b_c.d~e!$&'()*+,;=:@/f"},
    // A tab would be escaped by the text form; encoded, it needs no escape.
    {"ControlByte", "RTSPAccessName=a\tb\\c\n", "rtsp://h:554/a%09b%5Cc"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToolInspectRtsp, ::testing::ValuesIn(kRtspCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadHostCase {
    const char* name;
    std::string host;
    std::string reason;
};

void PrintTo(const BadHostCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolInspectBadHost : public ::testing::TestWithParam<BadHostCase> {};

// A host that is refused is a usage error: the reason, then the usage of
// inspect, and nothing on standard output, before any file is read.
TEST_P(ToolInspectBadHost, IsRefusedWithUsage) {
    const BadHostCase& c = GetParam();
    const std::vector<std::vector<std::string>> invocations = {
        {"inspect", ExamplePath("camera"), "--host", c.host},
        {"inspect", "--json", "--host", c.host, ExamplePath("camera")},
        {"inspect", NIMBREL_SCRATCH_DIR "/does-not-exist.txt", "--host", c.host},
    };
    for (const std::vector<std::string>& args : invocations) {
        SCOPED_TRACE(Joined(args));
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                  "nimbrel: --host: \"" + nimbrel::tool::EscapeText(c.host) +
                      "\" is not a host name or an IP address: " + c.reason);
        EXPECT_NE(run.err.find(std::string("\n") + kUsageLine + "\n"), std::string::npos)
            << run.err;
    }
}

const BadHostCase kBadHosts[] = {
    {"Empty", "", "it is empty"},
    {"WithPort", "cam.example:554", "a port or a scheme does not belong in it"},
    {"WithScheme", "rtsp://cam.example", "a port or a scheme does not belong in it"},
    {"WithUser", "admin@cam.example", "user information does not belong in it"},
    {"WithPath", "cam.example/live.sdp", "a path does not belong in it"},
    {"Space", "cam example", "a space cannot stand in a host name"},
    {"Underscore", "cam_1", "\"_\" cannot stand in a host name"},
    {"ControlByte", "cam\t1", "the byte 0x09 cannot stand in a host name"},
    {"NonAscii", "caf\xC3\xA9", "the byte 0xC3 cannot stand in a host name"},
    {"EmptyLabel", "cam..example", "it has an empty label"},
    {"HyphenFirst", "-cam.example", "a label begins or ends with \"-\""},
    {"BadIPv4", "192.0.2.256",
     "a name that ends in a number must be an IPv4 address, four "
     "dot-separated decimal numbers from 0 to 255"},
    {"UnbracketedIPv6", "2001:db8::1", "an IPv6 address is written in brackets, as [2001:db8::1]"},
    {"BracketedWithPort", "[2001:db8::1]:554",
     "an IPv6 address in brackets ends with \"]\", and no port follows it"},
    {"ZoneIndex", "[fe80::1%eth0]", "an IPv6 zone index (\"%eth0\") cannot stand in an address"},
    {"BracketedNonsense", "[cam.example]", "\"cam.example\" in brackets is not an IPv6 address"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToolInspectBadHost, ::testing::ValuesIn(kBadHosts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolInspect, HostWithoutValueIsUsageError) {
    const ToolRun run = RunTool({"inspect", ExamplePath("camera"), "--host"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "nimbrel: option --host needs a value (HOST)");
    EXPECT_NE(run.err.find(std::string("\n") + kUsageLine + "\n"), std::string::npos) << run.err;
}

// The rules for a host, case by case: "" when accepted, else the reason.
struct HostRuleCase {
    std::string host;
    std::string problem;
};

TEST(ToolInspectHostRules, HostNamesAndAddresses) {
    const std::string label63(63, 'a');
    // 4 labels of 63 and their dots: 255 characters; cut to the lengths
    // around the limit of 253.
    const std::string long253 =
        label63 + "." + label63 + "." + label63 + "." + std::string(61, 'd');
    const std::string numberProblem =
        "a name that ends in a number must be an IPv4 address, four "
        "dot-separated decimal numbers from 0 to 255";
    const std::string hyphenProblem = "a label begins or ends with \"-\"";
    const HostRuleCase cases[] = {
        // Host names.
        {"cam", ""},
        {"lobby-cam.example", ""},
        {"LOBBY-CAM.Example", ""},
        {"x", ""},
        {"1cam.example", ""},
        {"cam.1a", ""},  // a last label with a letter is a name
        {"a--b", ""},    // hyphens inside a label
        {"lobby-cam.example.", ""},
        {label63 + ".example", ""},
        {long253, ""},
        {long253 + ".", ""},  // the trailing dot does not count
        {std::string(64, 'a') + ".example", "a label is longer than 63 characters"},
        {long253 + "d", "it is longer than 253 characters"},
        {".", "it has an empty label"},
        {".cam", "it has an empty label"},
        {"cam..", "it has an empty label"},
        {"cam-", hyphenProblem},
        {"cam.-x", hyphenProblem},
        {"cam.x-", hyphenProblem},
        {"cam.", ""},
        {"ca%6D", "\"%\" cannot stand in a host name"},
        {"cam?x", "a path does not belong in it"},
        {"cam#x", "a path does not belong in it"},
        {std::string("cam\x7F"), "the byte 0x7F cannot stand in a host name"},
        // IPv4.
        {"192.0.2.40", ""},
        {"0.0.0.0", ""},
        {"255.255.255.255", ""},
        {"256.0.0.1", numberProblem},
        {"1.2.3", numberProblem},
        {"1.2.3.4.5", numberProblem},
        {"01.2.3.4", numberProblem},  // no leading zeros, which some read as octal
        {"123", numberProblem},
        {"0x7f.1", numberProblem},
        {"1.2.3.4.", "an IPv4 address takes no trailing dot"},
        {"[192.0.2.40]", "an IPv4 address is written without brackets"},
        // IPv6.
        {"[::1]", ""},
        {"[::]", ""},
        {"[2001:db8::40]", ""},
        {"[2001:DB8:0:0:0:0:0:40]", ""},
        {"[::ffff:192.0.2.40]", ""},
        {"[2001:db8::1::2]", "\"2001:db8::1::2\" in brackets is not an IPv6 address"},
        {"[1:2:3:4:5:6:7:8:9]", "\"1:2:3:4:5:6:7:8:9\" in brackets is not an IPv6 address"},
        {"[::g]", "\"::g\" in brackets is not an IPv6 address"},
        {"[]", "\"\" in brackets is not an IPv6 address"},
        {"[", "an IPv6 address in brackets ends with \"]\", and no port follows it"},
        {"[::1", "an IPv6 address in brackets ends with \"]\", and no port follows it"},
        {"::1", "an IPv6 address is written in brackets, as [::1]"},
        {"fe80::1%eth0",
         "an IPv6 address is written in brackets, as [fe80::1], and without a zone index"},
        {"[fe80::1%25eth0]", "an IPv6 zone index (\"%25eth0\") cannot stand in an address"},
        {"[fe80::1%]", "an IPv6 zone index (\"%\") cannot stand in an address"},
        {"::", "an IPv6 address is written in brackets, as [::]"},
        {"host:", "a port or a scheme does not belong in it"},
    };
    ASSERT_EQ(long253.size(), 253u);
    for (const HostRuleCase& c : cases) {
        EXPECT_EQ(nimbrel::tool::HostProblem(c.host), c.problem) << "host \"" << c.host << "\"";
    }
}

// What an address's path keeps as it is: unreserved characters,
// sub-delimiters, ":", "@" and the "/" between segments.
bool KeptInPath(unsigned char byte) {
    constexpr std::string_view kKept =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=:@/";
    return kKept.find(static_cast<char>(byte)) != std::string_view::npos;
}

// Every byte on its own, between two kept letters so that the bytes
// around it are seen to stay as they were.
TEST(ToolInspectPercentEncoding, EveryByte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const std::string text{'a', static_cast<char>(byte), 'z'};
        std::string expected = "a";
        if (KeptInPath(byte)) {
            expected.push_back(static_cast<char>(byte));
        } else {
            expected += {'%', kHex[b >> 4U], kHex[b & 0xFU]};
        }
        expected.push_back('z');
        EXPECT_EQ(nimbrel::tool::PercentEncodePath(text), expected) << "byte " << b;
    }
}

TEST(ToolInspectPercentEncoding, Texts) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"live.sdp", "live.sdp"},
        {"/cgi-bin/video.jpg", "/cgi-bin/video.jpg"},
        {"live stream/50%?x#1", "live%20stream/50%25%3Fx%231"},
        // Already-encoded text is encoded again, not taken as encoded.
        {"a%20b", "a%2520b"},
        {"%", "%25"},
        {std::string("a\0b", 3), "a%00b"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xFF\x80", "%FF%80"},
        {"[v]{x}|^`\"<>\\", "%5Bv%5D%7Bx%7D%7C%5E%60%22%3C%3E%5C"},
        {"//a", "//a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nimbrel::tool::PercentEncodePath(c.text), c.encoded) << "\"" << c.text << "\"";
    }
}

TEST(ToolInspectAddresses, PortRule) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(nimbrel::tool::RtspPortOf(0), 554);
    EXPECT_EQ(nimbrel::tool::RtspPortOf(1), 1);
    EXPECT_EQ(nimbrel::tool::RtspPortOf(554), 554);
    EXPECT_EQ(nimbrel::tool::RtspPortOf(65535), 65535);
    EXPECT_EQ(nimbrel::tool::RtspPortOf(65536), std::nullopt);
    EXPECT_EQ(nimbrel::tool::RtspPortOf(kMax), std::nullopt);
    EXPECT_EQ(nimbrel::tool::RtspPortOf(-1), std::nullopt);
    EXPECT_EQ(nimbrel::tool::RtspPortOf(kMin), std::nullopt);
}

TEST(ToolInspectAddresses, SlashBetweenHostAndPath) {
    using nimbrel::tool::HttpAddress;
    using nimbrel::tool::RtspAddress;
    EXPECT_EQ(RtspAddress("h", 554, ""), "rtsp://h:554/");
    EXPECT_EQ(RtspAddress("h", 554, "a"), "rtsp://h:554/a");
    EXPECT_EQ(RtspAddress("h", 554, "/a"), "rtsp://h:554/a");
    EXPECT_EQ(RtspAddress("[::1]", 8554, "a b/c"), "rtsp://[::1]:8554/a%20b/c");
    EXPECT_EQ(HttpAddress("h", std::nullopt, "/cgi-bin/x.cgi"), "http://h/cgi-bin/x.cgi");
    EXPECT_EQ(HttpAddress("h", std::nullopt, "x.cgi"), "http://h/x.cgi");
    EXPECT_EQ(HttpAddress("192.0.2.1", std::nullopt, "/a?b"), "http://192.0.2.1/a%3Fb");
    EXPECT_EQ(HttpAddress("[::1]", 8080, "/a"), "http://[::1]:8080/a");
}

// --http-port puts the port into every HTTP address, and nowhere else.
TEST(ToolInspect, HttpPortGoesIntoEveryHttpAddress) {
    const ToolRun run = RunTool({"inspect", "--json", "--host", "192.0.2.40", "--http-port", "8080",
                                 ExamplePath("video-server")});
    ASSERT_EQ(run.status, 0) << run.err;
    const json addresses = json::parse(run.out).at("addresses");
    EXPECT_EQ(addresses.at("httpPort"), 8080);
    EXPECT_EQ(addresses.at("rtsp"), "rtsp://192.0.2.40:8554/media/stream");
    EXPECT_EQ(addresses.at("http").size(), 8u);
    for (const auto& item : addresses.at("http").items()) {
        EXPECT_EQ(item.value().get<std::string>().rfind("http://192.0.2.40:8080/", 0), 0u)
            << item.key();
    }
    const ToolRun text =
        RunTool({"inspect", "--host", "cam", "--http-port=81", ExamplePath("video-server")});
    EXPECT_NE(text.out.find("\n  mediaPath            http://cam:81/cgi-bin/video.jpg\n"),
              std::string::npos)
        << text.out;

    for (const char* bad : {"0", "65536", "80x", "", "-1"}) {
        SCOPED_TRACE(bad);
        const ToolRun refused = RunTool(
            {"inspect", "--host", "cam", std::string("--http-port=") + bad, ExamplePath("camera")});
        EXPECT_EQ(refused.status, 64);
        EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
                  std::string("nimbrel: --http-port: \"") + bad +
                      "\" is not a port number from 1 to 65535");
    }
}

constexpr unsigned char kPattern = 0xA5;

// A record the parser could never produce: every byte 0xA5 but a known
// Model and RTSPPort 0.  The access name has no terminator, so all of its
// field is encoded and nothing behind it; the codec words hold bits in
// all three columns of the comparison.
TEST(ToolInspectView, PatternRecordWithKnownModel) {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), kPattern, sizeof(SysInfoRecord));
    std::memset(record->Model, 0, sizeof record->Model);
    std::memcpy(record->Model, "QB2169-NV01", 11);
    record->RTSPPort = 0;

    const nimbrel::tool::TextDecoder decoder;
    const nimbrel::tool::InspectView view = nimbrel::tool::BuildInspectView(
        nimbrel::tool::DeviceView{record.get(), &decoder}, std::string("h"), std::nullopt);
    ASSERT_TRUE(view.family);
    EXPECT_EQ(view.family->familyCode, "QB2169");
    // Video mask 0x4, audio mask 0xC00 against 0xA5A5A5A5.
    ASSERT_EQ(view.comparison.size(), 2u);
    const nimbrel::tool::CodecComparison& video = view.comparison[0];
    const nimbrel::tool::CodecComparison& audio = view.comparison[1];
    EXPECT_EQ(video.both.value, 0x4);
    EXPECT_EQ(static_cast<std::uint32_t>(video.deviceOnly.value), 0xA5A5A5A1u);
    EXPECT_EQ(video.familyOnly.value, 0);
    EXPECT_EQ(audio.both.value, 0x400);
    EXPECT_EQ(static_cast<std::uint32_t>(audio.deviceOnly.value), 0xA5A5A1A5u);
    EXPECT_EQ(audio.familyOnly.value, 0x800);

    std::string access;
    for (std::size_t i = 0; i < sizeof record->RTSPAccessName; ++i) {
        access += "%A5";
    }
    ASSERT_TRUE(view.addresses);
    EXPECT_EQ(view.addresses->rtsp, "rtsp://h:554/" + access);
    const json j = json::parse(nimbrel::tool::InspectJson(view));
    EXPECT_EQ(j.at("addresses").at("rtsp"), "rtsp://h:554/" + access);
    const std::string text = nimbrel::tool::InspectText(view);
    EXPECT_NE(text.find("\n  RTSP                 rtsp://h:554/" + access + "\n"),
              std::string::npos);
}

// A negative RTSPPort, which no text gives, makes no address either; an
// unterminated Model is read to its field's end and is not known.
TEST(ToolInspectView, PatternRecordWithNegativePort) {
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), kPattern, sizeof(SysInfoRecord));
    const nimbrel::tool::TextDecoder decoder;
    const nimbrel::tool::InspectView view = nimbrel::tool::BuildInspectView(
        nimbrel::tool::DeviceView{record.get(), &decoder}, std::string("h"), std::nullopt);
    EXPECT_FALSE(view.family);
    ASSERT_TRUE(view.addresses);
    EXPECT_FALSE(view.addresses->rtsp);
    EXPECT_TRUE(view.addresses->http.empty());

    const std::string text = nimbrel::tool::InspectText(view);
    EXPECT_NE(text.find("\nAddresses\n"
                        "  RTSP                 (none: RTSPPort -1515870811 is no port number)\n"
                        "  HTTP                 (none: the model is not in the catalogue)\n"),
              std::string::npos)
        << text;
    const json j = json::parse(nimbrel::tool::InspectJson(view));
    EXPECT_TRUE(j.at("family").is_null());
    EXPECT_TRUE(j.at("addresses").at("rtsp").is_null());
}

}  // namespace
}  // namespace tool_test
