// SPDX-License-Identifier: MIT
// check, parse and inspect with a URL, against the device simulator on
// 127.0.0.1: what each fault of a device gives (status and message, the
// same row in a survey), that a fetched text is read exactly as the same
// bytes in a file, HTTPS against a certificate made for the test, and that
// no password ever reaches anything the tool writes.
//
// The same cases run against nimbrel.exe under wine (tests/win32).  Where
// wine's WinHTTP cannot do what Windows does, the case is skipped there
// with the reason; every other case runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "simulator/simulator.hpp"
#include "tool_runner.hpp"

namespace tool_test {
namespace {

constexpr const char* kWineDigest =
    "wine 8's WinHTTP offers Digest, but its retry carries no Authorization header";
constexpr const char* kWineChunkedCut =
    "wine 8's WinHTTP ends a chunked body that the connection cuts short as if it were whole";

constexpr const char* kPassword = "Zq8-s3cret:pw";
constexpr const char* kTimedOut = "timed out after 1 s (--timeout)";
constexpr const char* kUntrusted =
    "certificate not trusted (--cacert FILE adds a site's own authority; --insecure skips the "
    "check)";

// No proxy of the machine's may stand between the tool and 127.0.0.1.
RunOptions NoProxy() {
    RunOptions options;
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY", "NIMBREL_PASSWORD"}) {
        options.environment.emplace_back(name, "");
    }
    return options;
}

class Fetching : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!ToolHasUrls() || !SimulatorAvailable(true)) {
            return;
        }
        folder_ = new DeviceFolder;
        SimulatorOptions options;
        options.root = folder_->path();
        options.password = kPassword;
        options.tls = true;
        simulator_ = new Simulator(options);
    }
    static void TearDownTestSuite() {
        delete simulator_;
        delete folder_;
    }
    void SetUp() override {
        if (!ToolHasUrls()) {
            GTEST_SKIP() << "the tool is built without libcurl (NIMBREL_TOOL_URLS)";
        }
        if (simulator_ == nullptr) {
            GTEST_SKIP() << "no python3 or openssl for the device simulator";
        }
    }

    static const Simulator& Sim() { return *simulator_; }
    static const DeviceFolder& Folder() { return *folder_; }

private:
    static inline DeviceFolder* folder_ = nullptr;
    static inline Simulator* simulator_ = nullptr;
};

// --- faults ------------------------------------------------------------------

enum class Base { kHttp, kHttps, kHttpsByAddress, kHttpsToPlainPort, kRefused };

struct FaultCase {
    const char* name;
    Base base;
    const char* path;
    std::vector<std::string> options;
    const char* problem;  // the message after "cannot fetch URL: "
    const char* status;   // the survey's status column
    const char* wineSkip;
};

const FaultCase kFaults[] = {
    {"BasicWithoutUser",
     Base::kHttp,
     "/basic/camera.txt",
     {},
     "HTTP 401 Unauthorized: the device asks for Basic authentication; give --user NAME (or "
     "NAME:PASSWORD)",
     "HTTP 401",
     nullptr},
    {"DigestWithoutUser",
     Base::kHttp,
     "/digest/camera.txt",
     {},
     "HTTP 401 Unauthorized: the device asks for Digest authentication; give --user NAME (or "
     "NAME:PASSWORD)",
     "HTTP 401",
     nullptr},
    {"BasicWrongPassword",
     Base::kHttp,
     "/basic/camera.txt",
     {"--user", "admin:wrong"},
     "HTTP 401 Unauthorized: the device refused user \"admin\" (it asks for Basic "
     "authentication)",
     "HTTP 401",
     nullptr},
    {"DigestWrongPassword",
     Base::kHttp,
     "/digest/camera.txt",
     {"--user", "admin:wrong"},
     "HTTP 401 Unauthorized: the device refused user \"admin\" (it asks for Digest "
     "authentication)",
     "HTTP 401",
     nullptr},
    {"SlowerThanTimeout",
     Base::kHttp,
     "/slow/4000/camera.txt",
     {"--timeout", "1"},
     kTimedOut,
     "timed out",
     nullptr},
    {"ConnectionRefused",
     Base::kRefused,
     "/camera.txt",
     {},
     "unreachable (cannot connect)",
     "unreachable",
     nullptr},
    {"ServerError",
     Base::kHttp,
     "/status/500",
     {},
     "HTTP 500 Internal Server Error",
     "HTTP 500",
     nullptr},
    {"NotFound", Base::kHttp, "/files/missing.txt", {}, "HTTP 404 Not Found", "HTTP 404", nullptr},
    {"BodyCutShort",
     Base::kHttp,
     "/cut",
     {},
     "body cut short: 500 of 1000 bytes arrived",
     "body cut short",
     nullptr},
    {"ChunkedBodyCutShort",
     Base::kHttp,
     "/chunked-cut",
     {},
     "body cut short: the connection ended after 356 bytes, before the end of the chunked body",
     "body cut short",
     kWineChunkedCut},
    {"BodyOverLimit",
     Base::kHttp,
     "/huge",
     {},
     "body too large: more than 16 MiB (16777216 bytes), which is no device text",
     "body too large",
     nullptr},
    {"ChunkedBodyOverLimit",
     Base::kHttp,
     "/huge-chunked",
     {},
     "body too large: more than 16 MiB (16777216 bytes), which is no device text",
     "body too large",
     nullptr},
    {"RedirectLoop",
     Base::kHttp,
     "/loop",
     {},
     "more than 5 redirects",
     "redirect refused",
     nullptr},
    {"SixRedirects",
     Base::kHttp,
     "/hops/6/camera.txt",
     {},
     "more than 5 redirects",
     "redirect refused",
     nullptr},
    {"RedirectToFile",
     Base::kHttp,
     "/to-file",
     {},
     "redirected to \"file:///etc/passwd\", refused: only http and https are followed",
     "redirect refused",
     nullptr},
    {"UntrustedAuthority",
     Base::kHttps,
     "/files/camera.txt",
     {},
     kUntrusted,
     "certificate not trusted",
     nullptr},
    {"TlsToAPlainPort",
     Base::kHttpsToPlainPort,
     "/files/camera.txt",
     {},
     "the TLS handshake failed",
     "failed",
     nullptr},
    // The certificate names localhost, not the address.
    {"CertificateForAnotherName",
     Base::kHttpsByAddress,
     "/files/camera.txt",
     {"--cacert", "{ca}"},
     kUntrusted,
     "certificate not trusted",
     nullptr},
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FetchFault : public Fetching, public ::testing::WithParamInterface<FaultCase> {};

std::string BaseUrl(const Simulator& sim, Base base) {
    switch (base) {
        case Base::kHttp: return sim.Http();
        case Base::kHttps: return sim.Https();
        case Base::kHttpsByAddress: return "https://127.0.0.1:" + std::to_string(sim.HttpsPort());
        case Base::kHttpsToPlainPort: return "https" + sim.Http().substr(4);
        case Base::kRefused: break;
    }
    return "http://127.0.0.1:" + std::to_string(sim.RefusedPort());
}

std::vector<std::string> WithAuthority(std::vector<std::string> options, const Simulator& sim) {
    for (std::string& option : options) {
        if (option == "{ca}") {
            option = sim.AuthorityFile();
        }
    }
    return options;
}

TEST_P(FetchFault, IsOneLineAndStatusTwo) {
    const FaultCase& c = GetParam();
    if (!ToolIsNative() && c.wineSkip != nullptr) {
        GTEST_SKIP() << c.wineSkip;
    }
    const std::string url = BaseUrl(Sim(), c.base) + c.path;
    const std::string message = std::string("cannot fetch ") + url + ": " + c.problem;
    for (const char* command : {"check", "parse", "inspect"}) {
        std::vector<std::string> args{command, url};
        const std::vector<std::string> options = WithAuthority(c.options, Sim());
        args.insert(args.end(), options.begin(), options.end());
        const ToolRun run = RunTool(args, NoProxy());
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(run.err, "nimbrel: " + message + "\n") << command;
    }
    // The same failure is the device's row in a survey.
    std::vector<std::string> args{"survey", url};
    const std::vector<std::string> options = WithAuthority(c.options, Sim());
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun survey = RunTool(args, NoProxy());
    EXPECT_EQ(survey.status, 2);
    ASSERT_FALSE(survey.out.empty());
    const nlohmann::json row = nlohmann::json::parse(survey.out);
    RecordJsonDocument("survey", survey.out);
    EXPECT_EQ(row["source"], url);
    EXPECT_EQ(row["url"], url);
    EXPECT_EQ(row["status"], c.status);
    EXPECT_EQ(row["error"], message);
    EXPECT_TRUE(row["Model"].is_null());
    EXPECT_TRUE(row["linesNotUsed"].is_null());
}

INSTANTIATE_TEST_SUITE_P(Faults, FetchFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// --- texts that arrive -------------------------------------------------------

struct ArrivalCase {
    const char* name;
    Base base;
    const char* path;
    std::vector<std::string> options;
    const char* file;  // the text the body must equal, in the device folder
    const char* wineSkip;
};

const ArrivalCase kArrivals[] = {
    {"Plain", Base::kHttp, "/files/camera.txt", {}, "camera.txt", nullptr},
    {"Chunked", Base::kHttp, "/chunked/speed-dome.txt", {}, "speed-dome.txt", nullptr},
    {"Basic",
     Base::kHttp,
     "/basic/video-server.txt",
     {"--user", std::string("admin:") + kPassword},
     "video-server.txt",
     nullptr},
    {"Digest",
     Base::kHttp,
     "/digest/camera.txt",
     {"--user", std::string("admin:") + kPassword},
     "camera.txt",
     kWineDigest},
    {"FiveRedirects", Base::kHttp, "/hops/5/findings.txt", {}, "findings.txt", nullptr},
    {"WithinTimeout",
     Base::kHttp,
     "/slow/200/camera.txt",
     {"--timeout", "5"},
     "camera.txt",
     nullptr},
    {"HttpsWithAuthority",
     Base::kHttps,
     "/files/camera.txt",
     {"--cacert", "{ca}"},
     "camera.txt",
     nullptr},
    {"NotADeviceText", Base::kHttp, "/files/page.txt", {}, "page.txt", nullptr},
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class FetchArrival : public Fetching, public ::testing::WithParamInterface<ArrivalCase> {};

// The body is the text: every command prints what it prints for the file,
// byte for byte, with the same status.
TEST_P(FetchArrival, ReadsAsTheFile) {
    const ArrivalCase& c = GetParam();
    if (!ToolIsNative() && c.wineSkip != nullptr) {
        GTEST_SKIP() << c.wineSkip;
    }
    const std::string url = BaseUrl(Sim(), c.base) + c.path;
    const std::vector<std::string> options = WithAuthority(c.options, Sim());
    const std::vector<std::vector<std::string>> commands = {
        {"check"}, {"check", "--json"}, {"parse", "--json"}, {"inspect", "--json"}};
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> fromFile = command;
        fromFile.push_back(Folder().File(c.file));
        std::vector<std::string> fromUrl = command;
        fromUrl.push_back(url);
        fromUrl.insert(fromUrl.end(), options.begin(), options.end());
        const ToolRun file = RunTool(fromFile, NoProxy());
        const ToolRun fetched = RunTool(fromUrl, NoProxy());
        EXPECT_EQ(fetched.status, file.status) << command[0];
        EXPECT_EQ(fetched.out, file.out) << command[0];
        EXPECT_FALSE(fetched.out.empty()) << command[0];
        // A warning names the URL where it names the file.
        std::string err = file.err;
        for (std::size_t at; (at = err.find(fromFile.back())) != std::string::npos;) {
            err.replace(at, fromFile.back().size(), url);
        }
        EXPECT_EQ(fetched.err, err) << command[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Arrivals, FetchArrival, ::testing::ValuesIn(kArrivals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fetching, Utf16BodyIsReadAsItsBytes) {
    // The same bytes in a file: UTF-16LE with a byte order mark, which the
    // library reads as 8-bit text; check says so.
    std::string utf16 = "\xFF\xFE";
    for (char c : ReadFile(Folder().File("camera.txt"))) {
        utf16 += c;
        utf16 += '\0';
    }
    const ScratchFile file(utf16);
    const ToolRun fromFile = RunTool({"check", "--json", file.path()}, NoProxy());
    const ToolRun fetched =
        RunTool({"check", "--json", Sim().Http() + "/utf16/camera.txt"}, NoProxy());
    EXPECT_EQ(fetched.status, 1);
    EXPECT_EQ(fetched.out, fromFile.out);
    EXPECT_NE(fetched.out.find("\"utf16\""), std::string::npos) << fetched.out;
}

// check of several texts fetches the URLs among them, and names each by
// its URL where it would name a file.
TEST_F(Fetching, CheckOfSeveralTextsFetchesTheUrlsAmongThem) {
    const std::string found = Sim().Http() + "/files/findings.txt";
    const std::string missing = Sim().Http() + "/files/missing.txt";
    const ToolRun fetched =
        RunTool({"check", "--problems", Folder().File("camera.txt"), found, missing}, NoProxy());
    const ToolRun files = RunTool({"check", "--problems", Folder().File("camera.txt"),
                                   Folder().File("findings.txt"), Folder().File("missing.txt")},
                                  NoProxy());
    std::string expected = files.out;
    for (std::size_t at;
         (at = expected.find(Folder().File("findings.txt"))) != std::string::npos;) {
        expected.replace(at, Folder().File("findings.txt").size(), found);
    }
    EXPECT_EQ(fetched.status, 2);
    EXPECT_EQ(files.status, 2);
    EXPECT_EQ(fetched.out, expected);
    EXPECT_EQ(fetched.err, "nimbrel: cannot fetch " + missing + ": HTTP 404 Not Found\n");
}

TEST_F(Fetching, InsecureSaysSoAndSkipsTheCheck) {
    const std::string url =
        "https://127.0.0.1:" + std::to_string(Sim().HttpsPort()) + "/files/camera.txt";
    const ToolRun run = RunTool({"check", "--insecure", url}, NoProxy());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, RunTool({"check", Folder().File("camera.txt")}).out);
    EXPECT_EQ(run.err,
              "nimbrel: warning: --insecure: HTTPS certificates are not checked, so the device "
              "may be anyone\n");
}

TEST_F(Fetching, ProxyFromTheEnvironment) {
    // The host does not exist; only the proxy (the simulator) can answer.
    RunOptions options = NoProxy();
    options.environment.emplace_back("http_proxy", Sim().Http());
    const ToolRun run = RunTool({"check", "http://device.invalid/files/camera.txt"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, RunTool({"check", Folder().File("camera.txt")}).out);
}

TEST_F(Fetching, UserWithoutPasswordAndNoTerminalIsUsageError) {
    const ToolRun run =
        RunTool({"check", "--user", "admin", Sim().Http() + "/basic/camera.txt"}, NoProxy());
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "nimbrel: --user admin: no password, and no terminal to ask on: set "
              "NIMBREL_PASSWORD or give NAME:PASSWORD");
}

// The prompt is written on the terminal, and what is typed is not shown.
TEST_F(Fetching, PasswordPromptOnTheTerminal) {
    if (!ToolIsNative()) {
        GTEST_SKIP() << "wine 8's console on a Unix terminal echoes the typed line although "
                        "nimbrel.exe turns echo off, and never hands the line to it";
    }
    RunOptions options = NoProxy();
    options.stderrTerminal = true;
    options.typed = std::string(kPassword) + "\n";
    const ToolRun run =
        RunTool({"check", "--user", "admin", Sim().Http() + "/digest/camera.txt"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Password for admin: \r\n");
    EXPECT_EQ(run.out, RunTool({"check", Folder().File("camera.txt")}).out);
}

TEST_F(Fetching, PasswordFromTheEnvironment) {
    RunOptions options = NoProxy();
    options.environment.emplace_back("NIMBREL_PASSWORD", kPassword);
    const ToolRun run =
        RunTool({"check", "--user", "admin", Sim().Http() + "/basic/camera.txt"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, RunTool({"check", Folder().File("camera.txt")}).out);
}

TEST_F(Fetching, BadOptionValuesAreUsageErrors) {
    const std::string url = Sim().Http() + "/files/camera.txt";
    struct BadOption {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const BadOption cases[] = {
        {{"check", "--timeout", "0", url},
         "nimbrel: --timeout: \"0\" is not a number of seconds from 1 to 3600"},
        {{"check", "--timeout", "ten", url},
         "nimbrel: --timeout: \"ten\" is not a number of seconds from 1 to 3600"},
        {{"parse", "--cacert", Folder().File("none.pem"), url},
         "nimbrel: --cacert: \"" + Folder().File("none.pem") + "\" cannot be read"},
        {{"inspect", "--user", ":pw", url}, "nimbrel: --user: the user name is empty"},
    };
    for (const BadOption& c : cases) {
        const ToolRun run = RunTool(c.args, NoProxy());
        EXPECT_EQ(run.status, 64) << c.firstLine;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    }
}

// --- no password in any byte the tool writes ---------------------------------

std::string Base64(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    const auto byte = [&bytes](std::size_t i) -> unsigned {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
    };
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned n = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

TEST_F(Fetching, NoOutputHoldsThePassword) {
    const std::string user = std::string("admin:") + kPassword;
    const std::string inUrl = "http://admin:Zq8-s3cret%3Apw@127.0.0.1:" +
                              Sim().Http().substr(Sim().Http().rfind(':') + 1);
    const ScratchFile output("");
    RunOptions withEnvironment = NoProxy();
    withEnvironment.environment.emplace_back("NIMBREL_PASSWORD", kPassword);
    struct Run {
        std::vector<std::string> args;
        RunOptions options;
    };
    const std::vector<Run> runs = {
        {{"check", "--user", user, Sim().Http() + "/basic/camera.txt"}, NoProxy()},
        {{"check", "--json", "--user", user, Sim().Http() + "/digest/camera.txt"}, NoProxy()},
        {{"parse", "--user", user, Sim().Http() + "/basic/page.txt"}, NoProxy()},
        {{"inspect", "--json", "--user", user, Sim().Http() + "/status/404"}, NoProxy()},
        {{"check", "--user", "admin", Sim().Http() + "/digest/camera.txt"}, withEnvironment},
        {{"check", inUrl + "/basic/camera.txt"}, NoProxy()},
        {{"check", inUrl + "/basic/missing.txt"}, NoProxy()},
        {{"check", inUrl + "/to-file"}, NoProxy()},
        {{"inspect", "--host", "192.0.2.1", inUrl + "/loop"}, NoProxy()},
        {{"survey", "--user", user, Sim().Http() + "/basic/camera.txt",
          Sim().Http() + "/digest/camera.txt", inUrl + "/basic/camera.txt", inUrl + "/status/500"},
         NoProxy()},
        {{"survey", "--format", "csv", "--output", output.path(), inUrl + "/basic/camera.txt",
          inUrl + "/cut", "--user", user},
         NoProxy()},
    };
    const std::vector<std::string> secrets = {kPassword, "Zq8-s3cret%3Apw", Base64(user),
                                              Base64(kPassword)};
    for (const Run& run : runs) {
        const ToolRun got = RunTool(run.args, run.options);
        const std::string written = got.out + got.err + ReadFile(output.path());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(written.find(secret), std::string::npos)
                << run.args[0] << " " << run.args.back() << " wrote " << secret << ":\n"
                << written;
        }
    }
    // The address is still named, with its user.
    const ToolRun missing = RunTool({"check", inUrl + "/files/missing.txt"}, NoProxy());
    EXPECT_EQ(missing.err, "nimbrel: cannot fetch http://admin@127.0.0.1:" +
                               Sim().Http().substr(Sim().Http().rfind(':') + 1) +
                               "/files/missing.txt: HTTP 404 Not Found\n");
}

}  // namespace
}  // namespace tool_test
