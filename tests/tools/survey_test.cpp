// SPDX-License-Identifier: MIT
// nimbrel survey: one row per source, in the order of the sources, from
// URLs (against the device simulator), files, folders and names put into
// a --url template; JSON Lines and CSV; the summary and the exit status.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/simulator.hpp"
#include "tool_runner.hpp"

namespace tool_test {
namespace {

using Json = nlohmann::ordered_json;

// These tests run the survey command as a child process and compare its exit status, rows and
// summary with what is expected. The fixture makes one folder of device texts for each suite and,
// where possible, a simulator that serves the same folder over HTTP. A row fetched by URL can
// therefore be checked against the row of the file itself, once TextPart has removed the fields
// that depend on the source. Tests that fetch start with NEED_SIMULATOR, and Rows also passes the
// documents it reads to RecordJsonDocument.
constexpr const char* kPassword = "survey-Pw-41";

RunOptions NoProxy(std::string input = {}) {
    RunOptions options;
    options.input = std::move(input);
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY", "NIMBREL_PASSWORD"}) {
        // RunTool unsets a variable whose value is empty, so the tool does not see these names at
        // all.
        options.environment.emplace_back(name, "");
    }
    return options;
}

// Splits the output into one document per line. RunTool records documents just for runs with
// --json, which survey is not given here, so this function records them itself.
std::vector<Json> Rows(const std::string& out) {
    std::vector<Json> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Parsing comes first: a line that is not JSON throws and fails the test before anything
        // is recorded.
        rows.push_back(Json::parse(line));
        RecordJsonDocument("survey", line);
    }
    return rows;
}

// The row's fields that come from the text, not from where it was found.
Json TextPart(Json row) {
    for (const char* key : {"source", "url", "rtsp"}) {
        // Erasing a key the row does not have does nothing. The row is a copy, so the caller's
        // stays whole.
        row.erase(key);
    }
    return row;
}

class Survey : public ::testing::Test {
protected:
    // GoogleTest calls this once per test suite. SurveyStatus inherits it, so that suite gets a
    // folder of its own.
    static void SetUpTestSuite() {
        folder_ = new DeviceFolder;
        // When the tool cannot fetch or the simulator cannot run, the pointer stays null and
        // NEED_SIMULATOR skips the tests that need it, while the file tests still run.
        if (ToolHasUrls() && SimulatorAvailable(false)) {
            SimulatorOptions options;
            // The served folder is the one FileRow reads from, which is what makes fetched rows
            // and file rows comparable.
            options.root = folder_->path();
            options.password = kPassword;
            // The tests pick a port with Http(i % 4), so this count and that divisor belong
            // together.
            options.ports = 4;
            simulator_ = new Simulator(options);
        }
    }
    static void TearDownTestSuite() {
        // The simulator goes first because it was given the folder's path as its root.
        delete simulator_;
        delete folder_;
    }

    static const DeviceFolder& Folder() { return *folder_; }
    // The simulator, or a skip of the test that needs it.
    static const Simulator* Sim() { return simulator_; }

    // The row survey writes for a file of the device folder.
    static Json FileRow(const std::string& name) {
        // The exit status is not checked, since a text with findings gives 1 and still has a row.
        // The whole output is parsed as one document, so a second row would throw.
        const ToolRun run = RunTool({"survey", Folder().File(name)}, NoProxy());
        return Json::parse(run.out);
    }

private:
    static inline DeviceFolder* folder_ = nullptr;
    static inline Simulator* simulator_ = nullptr;
};

// This is a macro because GTEST_SKIP returns from the function it stands in. Inside a helper
// function it would leave just the helper, and the test would go on with a null simulator.
#define NEED_SIMULATOR()                                                         \
    if (Sim() == nullptr) {                                                      \
        GTEST_SKIP() << "no URLs in this tool, or no python3 for the simulator"; \
    }

// A site of a thousand devices on four ports, a tenth of them of each kind.
TEST_F(Survey, ThousandDevicesInOrder) {
    NEED_SIMULATOR();
    struct Kind {
        // The word "refused" is no path but a mark that the loop below turns into an address on
        // the refused port.
        std::string path;  // {i} is the device's number
        bool withUser;     // admin:PASSWORD@ in the URL
        // The row's own status, which differs from the summary's count: findings.txt has "ok"
        // here, yet the summary puts it among the devices with findings.
        const char* status;
        const char* file;  // for a text that arrives: the file whose row it must match
    };
    // Device i takes kind i % 10, so each kind gets exactly 100 devices. Adding or removing a kind
    // changes the totals in the expected summary.
    const std::vector<Kind> kinds = {
        {"/files/camera.txt", false, "ok", "camera.txt"},
        {"/chunked/speed-dome.txt", false, "ok", "speed-dome.txt"},
        {"/files/findings.txt", false, "ok", "findings.txt"},
        {"/basic/video-server.txt", true, "ok", "video-server.txt"},
        {"refused", false, "unreachable", nullptr},
        {"/status/500", false, "HTTP 500", nullptr},
        {"/files/page.txt", false, "not a device text", "page.txt"},
        {"/files/missing-{i}.txt", false, "HTTP 404", nullptr},
        {"/hops/2/camera.txt", false, "ok", "camera.txt"},
        {"/utf16/camera.txt", false, "not a device text", nullptr},
    };
    // The comment and the blank line must give no rows, or the count of 1000 below would be wrong.
    std::string list = "# a site of 1000 devices\n\n";
    // What row i must show as its source and url, in list order.
    std::vector<std::string> shown;
    for (int i = 0; i < 1000; ++i) {
        // Device 13, for example, is of kind 3, the video server behind a password, on the port
        // with index 1.
        const Kind& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        std::string base = Sim()->Http(static_cast<std::size_t>(i) % 4);
        std::string path = kind.path;
        if (path == "refused") {
            base = "http://127.0.0.1:" + std::to_string(Sim()->RefusedPort());
            path = "/camera.txt";
        }
        // Device 7 asks for /files/missing-7.txt, since the three characters of {i} give way to
        // its number.
        if (const std::size_t at = path.find("{i}"); at != std::string::npos) {
            path.replace(at, 3, std::to_string(i));
        }
        // The device number makes each address unique, so two rows that changed places would be
        // noticed even when their texts are equal.
        const std::string query = "?device=" + std::to_string(i);
        const std::string port = base.substr(base.rfind(':') + 1);
        if (kind.withUser) {
            list += "http://admin:" + std::string(kPassword) + "@127.0.0.1:" + port + path + query +
                    "\n";
            // The user name stays in the row, but the password must not appear in it.
            shown.push_back("http://admin@127.0.0.1:" + port + path + query);
        } else {
            list += base + path + query + "\n";
            shown.push_back(base + path + query);
        }
    }
    std::map<std::string, Json> fileRows;
    for (const Kind& kind : kinds) {
        // Several kinds can share a file, as camera.txt is used directly and behind two hops; the
        // tool runs once per file.
        if (kind.file != nullptr && fileRows.count(kind.file) == 0) {
            fileRows[kind.file] = TextPart(FileRow(kind.file));
        }
    }
    // The list goes in through standard input, which "--from -" selects.
    const ToolRun run = RunTool({"survey", "--jobs", "64", "--from", "-"}, NoProxy(list));
    // Three kinds are ok (camera, speed-dome, hops), four have findings (findings, video-server,
    // page, utf16) and three are not read (refused, 500, 404), which gives 300, 400 and 300. The
    // refused ones are the 100 unreachable. Sources that were not read make the status 2.
    EXPECT_EQ(run.status, 2);
    // video-server.txt counts with findings: its legacy Model is rewritten
    // ("changed", as check says).
    EXPECT_EQ(run.err,
              "survey: 1000 devices: 300 ok, 400 with findings, 300 not read (100 "
              "unreachable)\n");
    std::vector<Json> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(Json::parse(line));
        // Twenty rows hold two of each kind, enough for the schema check without recording all
        // thousand. This is why Rows is not used here.
        if (rows.size() <= 20) {
            RecordJsonDocument("survey", line);
        }
    }
    // An assertion that stops the test, because the loop uses the row number as an index into
    // shown.
    ASSERT_EQ(rows.size(), 1000u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Kind& kind = kinds[i % kinds.size()];
        const Json& row = rows[i];
        SCOPED_TRACE("device " + std::to_string(i) + ": " + shown[i]);
        EXPECT_EQ(row["source"], shown[i]);
        EXPECT_EQ(row["url"], shown[i]);
        EXPECT_EQ(row["status"], kind.status);
        // The utf16 kind takes neither branch: it has no file to compare with, and its text did
        // arrive, so there is no fetch error to expect.
        if (kind.file != nullptr) {
            EXPECT_EQ(TextPart(row), fileRows[kind.file]);
        } else if (std::string(kind.status) != "not a device text") {
            // rfind with position 0 tests for a prefix. The reason after the address differs by
            // kind and is left open.
            EXPECT_EQ(row["error"].get<std::string>().rfind("cannot fetch " + shown[i] + ": ", 0),
                      0u)
                << row["error"];
        }
        if (std::string(kind.status) == "ok") {
            EXPECT_EQ(row["rtsp"].get<std::string>().rfind("rtsp://127.0.0.1:", 0), 0u);
        }
    }
}

// A device that answers late still has the first row; rows never overtake.
TEST_F(Survey, RowsKeepTheOrderOfTheSources) {
    NEED_SIMULATOR();
    std::vector<std::string> args{"survey", "--jobs", "8"};
    // The slow source comes first, and eight jobs have room for all seven sources at once, so the
    // quick answers can be ready well before the row that must precede them.
    args.push_back(Sim()->Http() + "/slow/1500/speed-dome.txt");
    for (int i = 0; i < 6; ++i) {
        args.push_back(Sim()->Http(static_cast<std::size_t>(i) % 4) +
                       "/files/camera.txt?n=" + std::to_string(i));
    }
    const ToolRun run = RunTool(args, NoProxy());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<Json> rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The sources start at args[3], after "survey", "--jobs" and "8".
        EXPECT_EQ(rows[i]["source"], args[i + 3]);
    }
    // The first row must carry the late device's own text, not just its address.
    EXPECT_EQ(rows[0]["Model"], "RW8166-SD01");
}

// The CSV of files, byte for byte: one header row, CRLF line ends, RFC 4180
// quoting, sets as tokens separated by spaces, and a device's text that a
// spreadsheet would run as a formula written behind a quote.
TEST_F(Survey, CsvOfFiles) {
    const ToolRun run = RunTool({"survey", "--format", "csv", Folder().File("formula.txt"),
                                 Folder().File("findings.txt"), Folder().File("missing.txt")},
                                NoProxy());
    EXPECT_EQ(run.status, 2);
    // The model =1+2,"x" shows both rules together: a single quote goes in front of the equals
    // sign, then the field is quoted for its comma and its inner quotes are doubled. @cam gets the
    // single quote alone, as nothing in it needs CSV quoting. The unread file still has a row,
    // with its error filled in and the device fields empty.
    const std::string expected =
        "source,url,status,error,Model,FriendlyName,familyCode,channelCount,HostName,rtsp,"
        "CameraNumber,cameraNumber,UartNumber,uartNumber,DINumber,diNumber,DONumber,doNumber,"
        "VideoCodec,videoCodecMask,videoCodecBoth,videoCodecDeviceOnly,videoCodecFamilyOnly,"
        "AudioCodec,audioCodecMask,audioCodecBoth,audioCodecDeviceOnly,audioCodecFamilyOnly,"
        "linesNotUsed,linesChanged,linesOverridden\r\n" +
        Folder().File("formula.txt") +
        ",,ok,,\"'=1+2,\"\"x\"\"\",,,2,'@cam,,1,,0,,0,,0,,,,,,,,,,,,0,0,0\r\n" +
        Folder().File("findings.txt") +
        ",,ok,,QB2169-NV01,QB2169-NV01,QB2169,1,lobby-cam-2,,1,1,0,0,0,0,0,0,MP4V,MP4V,MP4V,,,"
        "AAC4 GAMR,AAC4 GAMR,AAC4 GAMR,,,1,1,1\r\n" +
        Folder().File("missing.txt") + ",,unreadable,\"cannot read \"\"" +
        Folder().File("missing.txt") +
        "\"\": No such file or directory\",,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(Survey, JsonRowOfAFileWithFindings) {
    const Json row = FileRow("findings.txt");
    // FileRow does not record what it parses, so the row is handed to the schema check here.
    RecordJsonDocument("survey", row.dump());
    EXPECT_EQ(row["status"], "ok");
    // A file that was read has no error, and without a URL there is no host to build an rtsp
    // address from, so these fields are null rather than missing.
    EXPECT_TRUE(row["error"].is_null());
    EXPECT_TRUE(row["url"].is_null());
    EXPECT_TRUE(row["rtsp"].is_null());
    EXPECT_EQ(row["linesNotUsed"], 1);
    EXPECT_EQ(row["linesChanged"], 1);
    EXPECT_EQ(row["linesOverridden"], 1);
    // Lines 2 (HostName, replaced by line 19), 17 (Bogus), 18 (NOPE dropped).
    const Json expected = Json::parse(R"([
        {"line": 2, "key": "HostName", "verdict": "overridden", "reason": "replaced"},
        {"line": 17, "key": "Bogus", "verdict": "notUsed", "reason": "unknownKey"},
        {"line": 18, "key": "VideoCodec", "verdict": "usedInPart", "reason": null}])");
    // ordered_json compares keys in their order too, so the expected objects must list them as the
    // tool writes them.
    EXPECT_EQ(row["verdicts"], expected);
    // The array is empty although the summary counts this file with findings; what is wrong with
    // its lines stands in verdicts.
    EXPECT_EQ(row["findings"], Json::array());
}

// One site and the outcome it must have. The name becomes part of the test's name, so it may hold
// letters and digits only.
struct StatusCase {
    const char* name;
    std::vector<std::string> files;
    int status;
    const char* summary;
};

// The status follows the worst source: 0 when all texts are used whole, 1 with findings, 2 when a
// source was not read. The last case has findings as well and still gives 2. The case with one
// file also checks the singular "1 device".
const StatusCase kStatusCases[] = {
    {"AllUsedWhole",
     {"camera.txt", "speed-dome.txt"},
     0,
     "survey: 2 devices: 2 ok, 0 with findings, 0 not read (0 unreachable)\n"},
    {"OneWithFindings",
     {"camera.txt", "findings.txt"},
     1,
     "survey: 2 devices: 1 ok, 1 with findings, 0 not read (0 unreachable)\n"},
    {"NotADeviceText",
     {"page.txt"},
     1,
     "survey: 1 device: 0 ok, 1 with findings, 0 not read (0 unreachable)\n"},
    {"OneNotRead",
     {"findings.txt", "missing.txt", "camera.txt"},
     2,
     "survey: 3 devices: 1 ok, 1 with findings, 1 not read (0 unreachable)\n"},
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of the
// bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class SurveyStatus : public Survey, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SurveyStatus, SaysTheWorstOfTheSite) {
    std::vector<std::string> args{"survey"};
    for (const std::string& file : GetParam().files) {
        args.push_back(Folder().File(file));
    }
    const ToolRun run = RunTool(args, NoProxy());
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, GetParam().summary);
    // A source that cannot be read keeps its row, so rows and sources are equal in number.
    EXPECT_EQ(Rows(run.out).size(), GetParam().files.size());
}

INSTANTIATE_TEST_SUITE_P(Statuses, SurveyStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Survey, FolderStandsForItsFilesInNameOrder) {
    const ToolRun run = RunTool({"survey", Folder().path()}, NoProxy());
    const std::vector<Json> rows = Rows(run.out);
    std::vector<std::string> sources;
    for (const Json& row : rows) {
        sources.push_back(row["source"]);
    }
    // This is the whole content of the device folder, so a file added to DeviceFolder must be
    // added here in its sorted place.
    const std::vector<std::string> expected = {
        Folder().File("camera.txt"),     Folder().File("findings.txt"),
        Folder().File("formula.txt"),    Folder().File("page.txt"),
        Folder().File("speed-dome.txt"), Folder().File("video-server.txt")};
    EXPECT_EQ(sources, expected);
    // The folder holds findings.txt and page.txt, and no source fails, so the status is 1.
    EXPECT_EQ(run.status, 1);
}

TEST_F(Survey, NamesInATemplate) {
    NEED_SIMULATOR();
    const std::string port = Sim()->Http().substr(Sim()->Http().rfind(':') + 1);
    // The name in the path, from standard input with comments and blanks.
    const ToolRun inPath =
        RunTool({"survey", "--url", Sim()->Http() + "/files/{host}", "--from", "-"},
                NoProxy("# lobby\ncamera.txt\n\n  speed-dome.txt  \r\ncam era.txt\n"));
    const std::vector<Json> rows = Rows(inPath.out);
    // Three names remain: the comment and the blank line are skipped, and the blanks and the CR
    // around speed-dome.txt are dropped, while the space inside "cam era.txt" is part of the name.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["source"], "camera.txt");
    EXPECT_EQ(rows[0]["url"], Sim()->Http() + "/files/camera.txt");
    EXPECT_EQ(TextPart(rows[0]), TextPart(FileRow("camera.txt")));
    EXPECT_EQ(rows[1]["source"], "speed-dome.txt");
    EXPECT_EQ(rows[1]["status"], "ok");
    // A byte that cannot stand in an address is percent-encoded.
    EXPECT_EQ(rows[2]["url"], Sim()->Http() + "/files/cam%20era.txt");
    EXPECT_EQ(rows[2]["status"], "HTTP 404");
    // The 404 of the third name counts as not read.
    EXPECT_EQ(inPath.status, 2);

    // The name as the host, from a file.
    const ScratchFile list("127.0.0.1\n# not this one\nlocalhost\n");
    const ToolRun asHost = RunTool(
        {"survey", "--from", list.path(), "--url", "http://{host}:" + port + "/files/camera.txt"},
        NoProxy());
    const std::vector<Json> hosts = Rows(asHost.out);
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0]["url"], "http://127.0.0.1:" + port + "/files/camera.txt");
    // The rtsp address takes its host from the URL but not the HTTP port.
    EXPECT_EQ(hosts[0]["rtsp"], "rtsp://127.0.0.1:554/live.sdp");
    EXPECT_EQ(hosts[1]["url"], "http://localhost:" + port + "/files/camera.txt");
    EXPECT_EQ(hosts[1]["rtsp"], "rtsp://localhost:554/live.sdp");
    EXPECT_EQ(asHost.status, 0) << asHost.err;
}

// On a terminal, standard error shows the progress line, which the
// summary replaces at the end; the rows stay on standard output.
TEST_F(Survey, ProgressLineOnATerminal) {
    if (!ToolIsNative()) {
        GTEST_SKIP() << "wine's console draws what nimbrel.exe writes to a Unix terminal anew, "
                        "with cursor sequences of its own, so the bytes there are not the tool's";
    }
    RunOptions options = NoProxy();
    options.stderrTerminal = true;
    // With one job camera.txt is finished before missing.txt is tried, so the first progress line
    // surely says 1/2 and 0 failed.
    const ToolRun run = RunTool(
        {"survey", "--jobs", "1", Folder().File("camera.txt"), Folder().File("missing.txt")},
        options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Rows(run.out).size(), 2u);
    // The first row's progress: done and total, failures, the rate and the
    // time left.
    const std::string first = "\rsurvey: 1/2 devices, 0 failed, ";
    ASSERT_EQ(run.err.rfind(first, 0), 0u) << run.err;
    // The sequence ESC [K clears the rest of the line, so a shorter progress text leaves nothing
    // of a longer one.
    EXPECT_NE(run.err.find("/s, 0:00 left\x1b[K"), std::string::npos) << run.err;
    // The terminal turns the tool's LF into CR LF, hence the \r\n that the runs through a pipe do
    // not have.
    const std::string end =
        "\r\x1b[Ksurvey: 2 devices: 1 ok, 0 with findings, 1 not read (0 unreachable)\r\n";
    // Without this check a short output would make the subtraction below wrap around.
    ASSERT_GE(run.err.size(), end.size());
    EXPECT_EQ(run.err.substr(run.err.size() - end.size()), end) << run.err;
}

TEST_F(Survey, OutputFileHoldsTheRows) {
    const ScratchFile output("");
    const ToolRun run =
        RunTool({"survey", "--output", output.path(), Folder().File("camera.txt")}, NoProxy());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "survey: 1 device: 1 ok, 0 with findings, 0 not read (0 unreachable)\n");
    // A second run writes to standard output, and both must give the same bytes.
    EXPECT_EQ(ReadFile(output.path()),
              RunTool({"survey", Folder().File("camera.txt")}, NoProxy()).out);
}

TEST_F(Survey, UsageErrors) {
    struct Bad {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // The numbers lie just outside their ranges: 0 jobs where 1 is the least, 11 retries where 10
    // is the most. The source "a" need not exist, as these runs end before any row is written.
    const Bad cases[] = {
        {{"survey"}, "nimbrel: no sources: name them, or give --from FILE (- for standard input)"},
        {{"survey", "--url", "http://cam/sysinfo", "a"},
         "nimbrel: --url: the template has no {host}"},
        {{"survey", "--url", "ftp://{host}/x", "a"},
         "nimbrel: --url: the template is not an http:// or https:// address"},
        {{"survey", "--jobs", "0", "a"},
         "nimbrel: --jobs: \"0\" is not a whole number from 1 to 256"},
        {{"survey", "--retries", "11", "a"},
         "nimbrel: --retries: \"11\" is not a whole number from 0 to 10"},
        {{"survey", "--format", "xml", "a"}, "nimbrel: --format: \"xml\" is not jsonl or csv"},
    };
    for (const Bad& c : cases) {
        const ToolRun run = RunTool(c.args, NoProxy());
        EXPECT_EQ(run.status, 64) << c.firstLine;
        EXPECT_EQ(run.out, "");
        // Just the first line is compared, so more text may follow it.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    }
}

// A device whose connection ends without an answer is tried again
// --retries times; the path /flaky/N/ fails its first N requests.
TEST_F(Survey, RetriesAfterAConnectionFails) {
    NEED_SIMULATOR();
    struct RetryCase {
        std::vector<std::string> options;
        int failures;
        const char* status;
    };
    // A run makes one request more than its retries. With --retries 3 the fourth request succeeds
    // after three failures; with --retries 2 all three requests fail.
    const RetryCase cases[] = {
        {{"--retries", "0"}, 1, "no answer"},
        {{}, 1, "ok"},  // one retry by default
        {{}, 2, "no answer"},
        {{"--retries", "3"}, 3, "ok"},
        {{"--retries", "2"}, 3, "no answer"},
    };
    // Numbers the addresses, so that cases with the same count of failures do not share one.
    int n = 0;
    for (const RetryCase& c : cases) {
        const std::string url = Sim()->Http() + "/flaky/" + std::to_string(c.failures) +
                                "/camera.txt?case=" + std::to_string(n++);
        std::vector<std::string> args{"survey", url};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = RunTool(args, NoProxy());
        const std::vector<Json> rows = Rows(run.out);
        ASSERT_EQ(rows.size(), 1u) << url;
        EXPECT_EQ(rows[0]["status"], c.status) << url;
        if (std::string(c.status) == "ok") {
            EXPECT_EQ(run.status, 0) << url;
        } else {
            EXPECT_EQ(run.status, 2) << url;
            EXPECT_EQ(rows[0]["error"], "cannot fetch " + url +
                                            ": no answer: the connection ended without an HTTP "
                                            "response");
        }
    }
}

TEST_F(Survey, OtherSchemesAreRefused) {
    const ToolRun run = RunTool({"survey", "ftp://192.0.2.1/sysinfo"}, NoProxy());
    // As a source, a wrong scheme fails that one row and gives 2; in a --url template it is a
    // usage error with 64.
    EXPECT_EQ(run.status, 2);
    const Json row = Json::parse(run.out);
    EXPECT_EQ(row["status"], "failed");
    EXPECT_EQ(row["error"], "\"ftp://192.0.2.1/sysinfo\" is not an http:// or https:// address");
}

}  // namespace
}  // namespace tool_test
