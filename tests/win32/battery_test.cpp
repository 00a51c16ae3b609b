// SPDX-License-Identifier: MIT
// Behaviour of Nimbrel.dll as a Windows host sees it: every call goes
// through the table that AcquireApi hands out, so the same tests run once
// through GetProcAddress (win32_loader_tests) and once through the import
// library (win32_linked_tests).  Outputs are checked byte for byte in
// buffers pre-filled with 0xA5, and inputs end right before a no-access
// page, so a read past an input's NUL or a write outside a field fails.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nimbrel_api.hpp"

namespace nimbrel::win32test {
namespace {

// googletest runs TearDown even after a fatal failure in SetUp, while the test body is skipped.
// The table is therefore released only when it was acquired, and a test body can rely on it being
// there.
class ThroughTheDll : public ::testing::Test {
protected:
    void SetUp() override {
        api_ = AcquireApi();
        ASSERT_NE(api_, nullptr);
    }
    void TearDown() override {
        if (api_ != nullptr) {
            ReleaseApi();
        }
    }
    // Dereferences without a check, because the assertion in SetUp keeps a test body from running
    // with a null table.
    const NimbrelApi& api() const { return *api_; }

private:
    const NimbrelApi* api_ = nullptr;
};

// ---------------------------------------------------------------------------
// Version

TEST_F(ThroughTheDll, VersionIsTheHeaders) {
    std::uint8_t v[4] = {kPattern, kPattern, kPattern, kPattern};
    EXPECT_EQ(api().getVersionInfo(&v[0], &v[1], &v[2], &v[3]), NIMBREL_OK);
    const std::uint8_t expected[4] = {NIMBREL_VERSION_MAJOR, NIMBREL_VERSION_MINOR,
                                      NIMBREL_VERSION_RELEASE, NIMBREL_VERSION_BUILD};
    EXPECT_TRUE(BytesEqual(expected, v, sizeof v));
}

// The shared cases of tests/support/api_cases.h, by the walk the native
// tests and the MSVC-ABI host run too.
TEST_F(ThroughTheDll, VersionWritesOneBytePerAddress) {
    nimbrel::test::RunCaseWalk(api(), NimbrelWalkVersion);
}

// With one target for the four components, only the last store survives. The expected 1 is the
// fourth component, so the order of the writes is part of what is checked, and the bytes on both
// sides catch a stray write.
TEST_F(ThroughTheDll, VersionThroughOneAddressKeepsTheLastWrite) {
    unsigned char bytes[3] = {kPattern, kPattern, kPattern};
    EXPECT_EQ(api().getVersionInfo(&bytes[1], &bytes[1], &bytes[1], &bytes[1]), NIMBREL_OK);
    const unsigned char expected[3] = {kPattern, 1, kPattern};
    EXPECT_TRUE(BytesEqual(expected, bytes, sizeof bytes));
}

// ---------------------------------------------------------------------------
// Friendly names (ASCII models: the same in every code page)

TEST_F(ThroughTheDll, FriendlyNamesAreByteExact) {
    nimbrel::test::RunCaseWalk(api(), NimbrelWalkNameCases);
}

// ---------------------------------------------------------------------------
// Server parameters

// One family's parameters, written down from the catalogue's definition
// (tests/support/api_cases.c).
using Family = NimbrelFamily;
const Family& kKM5475 = kNimbrelFamilyKM5475;
const Family& kQB8159 = kNimbrelFamilyQB8159;
const Family& kQB2169 = kNimbrelFamilyQB2169;

// What a filled record holds over a pattern: the name and each text up to
// and including its NUL, every integer; the bytes behind each NUL keep the
// pattern.
std::vector<unsigned char> FilledRecord(const std::string& name, const Family& f) {
    auto image = PatternBuffer(sizeof(ServerParamRecord));
    NimbrelPutFamily(image.data(), name.c_str(), &f);
    return image;
}

TEST_F(ThroughTheDll, ServerParamsAreByteExact) {
    nimbrel::test::RunCaseWalk(api(), NimbrelWalkParamCases);
}

// Two threads look up different models into different records at the same
// time; each gets exactly what a lone call gives.
struct LookupJob {
    // The job borrows what it points to. The table, the model text and the expected image have to
    // outlive the thread, which only reads them.
    const NimbrelApi* api;
    const char* model;
    const std::vector<unsigned char>* expected;
    // Written by the job's own thread alone and read by the test after the wait, so it needs no
    // lock.
    int mismatches;
};

// Counts differences instead of using test assertions, so that failures are reported from the
// test's own thread once both workers are done.
DWORD WINAPI RunLookups(LPVOID parameter) {
    auto* job = static_cast<LookupJob*>(parameter);
    for (int i = 0; i < 2000; ++i) {
        // A new pattern buffer for each round. Reusing the record would leave the previous,
        // correct result in place and hide a round that wrote too little.
        auto record = PatternBuffer(sizeof(ServerParamRecord));
        const std::int32_t result = job->api->getParamForServer(
            job->model, reinterpret_cast<ServerParamRecord*>(record.data()));
        if (result != NIMBREL_OK || record != *job->expected) {
            ++job->mismatches;
        }
    }
    return 0;
}

TEST_F(ThroughTheDll, ConcurrentLookupsMatchLoneCalls) {
    // Both images are finished before a thread starts and are not changed afterwards, so sharing
    // them by pointer is free of races.
    const auto km5475 = FilledRecord("KM5475-ABCD", kKM5475);
    const auto qb8159 = FilledRecord("QB8169-DKRE", kQB8159);
    LookupJob jobs[2] = {{&api(), "KM5075-4G-ABCD", &km5475, 0},
                         {&api(), "QB8169-DKRE-01", &qb8159, 0}};
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i) {
        // Each thread gets the address of a job on this stack frame, which ties the life of the
        // frame to the wait below.
        threads[i] = CreateThread(nullptr, 0, RunLookups, &jobs[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    // TRUE waits for both threads, and WAIT_OBJECT_0 then means that both have ended. The limit of
    // 60 seconds turns a deadlock between the lookups into a test failure instead of a hang.
    EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 60000), WAIT_OBJECT_0);
    for (HANDLE thread : threads) {
        CloseHandle(thread);
    }
    EXPECT_EQ(jobs[0].mismatches, 0);
    EXPECT_EQ(jobs[1].mismatches, 0);
}

// ---------------------------------------------------------------------------
// Supported model list

TEST_F(ThroughTheDll, ModelListHoldsTheCatalogueAndIsReleased) {
    char** list = nullptr;
    // Neither -7 nor the null list is a possible success result, so both show whether the call
    // really stored its outputs. The checks that follow are fatal because the loops index the list
    // by this count.
    std::int32_t count = -7;
    ASSERT_EQ(api().enumerateSupportingMode(&list, &count), NIMBREL_OK);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(count, NIMBREL_MODEL_COUNT);

    // Samples from the start, the middle and the end fix the order of the list. "QB41x6" stands at
    // both 41 and 45: the catalogue repeats that name, and the list must not merge the two
    // entries.
    const struct {
        int index;
        const char* name;
    } spots[] = {{0, "KM5475"},  {7, "KM8178-NWPA"}, {16, "QB81x5-MVSO"},
                 {41, "QB41x6"}, {45, "QB41x6"},     {90, "QB2168"}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.index);
        // Zero-filled and compared over the full block, so the bytes behind the name are checked
        // too. That is why the copy below can leave out the NUL.
        unsigned char expected[NIMBREL_MODEL_NAME_SIZE] = {};
        std::memcpy(expected, spot.name, std::strlen(spot.name));
        EXPECT_TRUE(BytesEqual(expected, list[spot.index], sizeof expected));
    }
    // Every entry is a distinct 20-byte block: a name of 6 or 11 characters,
    // then zeros to its end.
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(list[i], nullptr);
        // Bounded by the block size, so an entry without a terminator gives length 20 and fails
        // the check below instead of being read past its end.
        const std::size_t length = strnlen(list[i], NIMBREL_MODEL_NAME_SIZE);
        EXPECT_TRUE(length == 6 || length == 11) << "length " << length;
        for (std::size_t b = length; b < NIMBREL_MODEL_NAME_SIZE; ++b) {
            EXPECT_EQ(list[i][b], '\0') << "byte " << b;
        }
        // Comparing with the earlier entries only still covers every pair once. Pointers are
        // compared, not text, so the equal names at 41 and 45 pass only if they have separate
        // blocks.
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(list[i], list[j]) << "entries " << j << " and " << i << " share memory";
        }
    }

    // Takes the address of the list pointer because it also sets the pointer to null. The second
    // call then passes a null list, which must succeed and change nothing, so a host may release
    // twice through the same variable.
    EXPECT_EQ(api().freeFriendlyNameList(&list), NIMBREL_OK);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(api().freeFriendlyNameList(&list), NIMBREL_OK);
    EXPECT_EQ(list, nullptr);
}

// ---------------------------------------------------------------------------
// Data file path

// Stores path, then reads it back into a pattern-filled buffer.
void ExpectStoredPath(const NimbrelApi& api, const std::string& path, const std::string& stored) {
    const GuardedText input(path);
    EXPECT_EQ(api.setDataFilePath(input.c_str()), NIMBREL_OK);
    // The 40 extra bytes catch a read that returns more than the field holds, for instance when an
    // overlong path was stored without being cut.
    auto buffer = PatternBuffer(NIMBREL_DATA_FILE_PATH_SIZE + 40);
    auto expected = PatternBuffer(buffer.size());
    // Copies the path and its NUL only. Reading back must leave the bytes behind the terminator as
    // they were in the caller's buffer.
    std::memcpy(expected.data(), stored.c_str(), stored.size() + 1);
    EXPECT_EQ(api.getDataFilePath(reinterpret_cast<char*>(buffer.data())), NIMBREL_OK);
    EXPECT_TRUE(BytesEqual(expected.data(), buffer.data(), buffer.size()));
}

TEST_F(ThroughTheDll, DataFilePathIsStoredByteForByte) {
    ExpectStoredPath(api(), "C:\\Program Files\\Nimbrel\\devices.dat",
                     "C:\\Program Files\\Nimbrel\\devices.dat");
    // No code page conversion: double-byte and high bytes come back as given.
    ExpectStoredPath(api(), "D:\\\x83\x66\x81\x5B\x83\x5E\\\xE9t\xE9.dat",
                     "D:\\\x83\x66\x81\x5B\x83\x5E\\\xE9t\xE9.dat");
    // The size counts the NUL, so one character less is the longest path that fits. This one comes
    // back whole; with the five characters "qrstu" added, the next call still succeeds and the
    // extra characters are dropped.
    const std::string longest(NIMBREL_DATA_FILE_PATH_SIZE - 1, 'p');
    ExpectStoredPath(api(), longest, longest);
    ExpectStoredPath(api(), longest + "qrstu", longest);
    // A shorter path leaves nothing of the longer one behind.
    ExpectStoredPath(api(), "E:\\x", "E:\\x");
}

TEST_F(ThroughTheDll, EmptyDataFilePathReadsAsNotStored) {
    // Stores a real path first, so that the empty one has something to clear and the result does
    // not depend on which tests ran before.
    ExpectStoredPath(api(), "C:\\first.dat", "C:\\first.dat");
    // Storing an empty path succeeds, but reading then reports not found and leaves the buffer
    // alone rather than returning an empty string. A host has to look at the result before it uses
    // the buffer.
    EXPECT_EQ(api().setDataFilePath(""), NIMBREL_OK);
    auto buffer = PatternBuffer(NIMBREL_DATA_FILE_PATH_SIZE);
    EXPECT_EQ(api().getDataFilePath(reinterpret_cast<char*>(buffer.data())), NIMBREL_E_NOT_FOUND);
    const auto untouched = PatternBuffer(buffer.size());
    EXPECT_TRUE(BytesEqual(untouched.data(), buffer.data(), buffer.size()));
    ExpectStoredPath(api(), "C:\\again.dat", "C:\\again.dat");
}

// ---------------------------------------------------------------------------
// Device information texts

// A SysInfoRecord image: the host's zero fill (or a pattern), then the
// fields a parse writes.
class SysInfoImage {
public:
    // The fill must equal what the tested record held before the parse: 0 for ExpectParse,
    // kPattern for the test that shows which bytes are written.
    explicit SysInfoImage(unsigned char fill) : bytes_(sizeof(SysInfoRecord), fill) {}

    void Defaults() { Apply(kNimbrelDefaultWrites, kNimbrelDefaultWriteCount); }
    void Apply(const NimbrelFieldWrite* writes, std::size_t count) {
        NimbrelApplyWrites(bytes_.data(), writes, count);
    }
    // A text copied with its copy length: the characters, then zeros up to
    // that length; bytes behind it are not written.
    void Text(std::size_t offset, const char* text, std::size_t copyLength) {
        std::memset(bytes_.data() + offset, 0, copyLength);
        std::memcpy(bytes_.data() + offset, text, std::strlen(text));
    }
    void Int(std::size_t offset, std::int32_t value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

    // Entries are 33 bytes apart, so channel 2 starts 66 bytes into the field. Locations are
    // copied with a length of 32, which leaves the last byte of each entry unwritten.
    static std::size_t Location(int channel) {
        return offsetof(SysInfoRecord, Location) + 33 * static_cast<std::size_t>(channel);
    }
    // A channel takes 640 bytes, which is 20 slots of 32. Channel 3, slot 0 is therefore at 3 *
    // 640 = 1920, and channel 0, slot 9 at 9 * 32 = 288.
    static std::size_t Preset(int channel, int slot) {
        return offsetof(SysInfoRecord, Preset) + 640 * static_cast<std::size_t>(channel) +
               32 * static_cast<std::size_t>(slot);
    }
    static std::size_t Ptz(int channel) {
        return offsetof(SysInfoRecord, PTZEnabled) + 4 * static_cast<std::size_t>(channel);
    }

private:
    std::vector<unsigned char> bytes_;
};

// The counts and sets that every example gives, in record order.
struct Counts {
    // The example functions fill this by position, and the members share one type, so swapping two
    // of them here would compile and quietly exchange the expected values.
    std::int32_t capVersion, event, rtspPort, cameras, uarts, dis, dos, video, audio, motion,
        protocols;
};

// Sets the counts even when they are 0, so the image is right over either fill. It replaces values
// from Defaults and therefore has to run after it.
void PutCounts(SysInfoImage& image, const Counts& c) {
    image.Int(offsetof(SysInfoRecord, CapVersion), c.capVersion);
    image.Int(offsetof(SysInfoRecord, Event), c.event);
    image.Int(offsetof(SysInfoRecord, RTSPPort), c.rtspPort);
    image.Int(offsetof(SysInfoRecord, CameraNumber), c.cameras);
    image.Int(offsetof(SysInfoRecord, UartNumber), c.uarts);
    image.Int(offsetof(SysInfoRecord, DINumber), c.dis);
    image.Int(offsetof(SysInfoRecord, DONumber), c.dos);
    image.Int(offsetof(SysInfoRecord, VideoCodec), c.video);
    image.Int(offsetof(SysInfoRecord, AudioCodec), c.audio);
    image.Int(offsetof(SysInfoRecord, MotionDetectionMethod), c.motion);
    image.Int(offsetof(SysInfoRecord, StreamingProtocol), c.protocols);
}

// speed-dome.txt: one channel with pan/tilt and ten presets.
void SpeedDomeFields(SysInfoImage& image) {
    image.Defaults();
    image.Text(offsetof(SysInfoRecord, Model), "RW8166-SD01", 40);
    image.Text(offsetof(SysInfoRecord, HostName), "deck-dome", 32);
    image.Text(SysInfoImage::Location(0), "Parking deck, level 2", 32);
    image.Int(SysInfoImage::Ptz(0), 1);
    const char* presets[10] = {"Home",      "Entrance ramp",  "Exit ramp", "Pay station",
                               "Stairwell", "Elevator lobby", "Row A",     "Row B",
                               "Row C",     "Roof access"};
    // Ten of the channel's 20 slots get a name. The remaining ten are not touched and must keep
    // the record's fill.
    for (int slot = 0; slot < 10; ++slot) {
        image.Text(SysInfoImage::Preset(0, slot), presets[slot], 32);
    }
    image.Text(offsetof(SysInfoRecord, RTSPAccessName), "live.sdp", 256);
    PutCounts(image, {0x0001000A, 7, 554, 1, 0, 1, 1, NIMBREL_VIDEO_H263, NIMBREL_AUDIO_G722, 1,
                      NIMBREL_PROTOCOL_8072_V_HTTP | NIMBREL_PROTOCOL_8072_AV_TCP |
                          NIMBREL_PROTOCOL_8072_AV_UDP});
}

// video-server.txt: a legacy model prefix rewritten to its family, four
// channels with channel-numbered keys.
void VideoServerFields(SysInfoImage& image) {
    image.Defaults();
    image.Text(offsetof(SysInfoRecord, Model), "KM5475-VS04", 40);
    image.Text(offsetof(SysInfoRecord, HostName), "yard-server", 32);
    const char* locations[4] = {"Gate", "Loading bay", "Warehouse", "Yard"};
    const std::int32_t ptz[4] = {1, 0, 0, 1};
    // Text and flag are set per channel, so a parser that mixes up channel numbers puts a value at
    // the wrong offset and fails.
    for (int c = 0; c < 4; ++c) {
        image.Text(SysInfoImage::Location(c), locations[c], 32);
        image.Int(SysInfoImage::Ptz(c), ptz[c]);
    }
    // Only channels 0 and 3, the two with a PTZ flag of 1, have presets. The slots of channels 1
    // and 2 stay at the fill.
    image.Text(SysInfoImage::Preset(0, 0), "Gate closed", 32);
    image.Text(SysInfoImage::Preset(0, 1), "Gate open", 32);
    image.Text(SysInfoImage::Preset(3, 0), "Yard overview", 32);
    image.Text(offsetof(SysInfoRecord, RTSPAccessName), "media/stream", 256);
    PutCounts(image, {0x00020003, 1, 8554, 4, 2, 4, 2, NIMBREL_VIDEO_JPEG, 0, 1,
                      NIMBREL_PROTOCOL_SG_JPEG_HTTP | NIMBREL_PROTOCOL_MP_MJPEG_HTTP});
}

// Parses text into a zero-filled record that sits between pattern guards
// and compares the whole buffer with the expected record.
void ExpectParse(const NimbrelApi& api, const char* text, const SysInfoImage& expectedRecord) {
    constexpr std::size_t kGuard = 64;
    auto buffer = PatternBuffer(sizeof(SysInfoRecord) + 2 * kGuard);
    // Only the record is cleared, while the guards keep the pattern. The caller must therefore
    // build the expected image with a fill of 0.
    std::memset(buffer.data() + kGuard, 0, sizeof(SysInfoRecord));
    const GuardedText input(text);
    EXPECT_EQ(
        api.parseSysInfo(input.c_str(), reinterpret_cast<SysInfoRecord*>(buffer.data() + kGuard)),
        NIMBREL_OK);
    auto expected = PatternBuffer(buffer.size());
    std::memcpy(expected.data() + kGuard, expectedRecord.bytes().data(), sizeof(SysInfoRecord));
    EXPECT_TRUE(BytesEqual(expected.data(), buffer.data(), buffer.size()));
}

TEST_F(ThroughTheDll, ExampleTextsParseByteExact) {
    const struct {
        const char* file;
        void (*fields)(SysInfoImage&);
    } examples[] = {{"speed-dome.txt", SpeedDomeFields}, {"video-server.txt", VideoServerFields}};
    for (const auto& example : examples) {
        SCOPED_TRACE(example.file);
        const char* text = ExampleText(example.file);
        ASSERT_NE(text, nullptr);
        SysInfoImage expected(0);
        example.fields(expected);
        ExpectParse(api(), text, expected);
    }
}

// camera.txt over a zero fill and over a pattern (which shows exactly which
// bytes the parse writes), and the empty text that writes only the
// defaults: the shared cases.
TEST_F(ThroughTheDll, CameraTextWritesTheDefaultsAndItsFields) {
    const char* camera = ExampleText("camera.txt");
    ASSERT_NE(camera, nullptr);
    nimbrel::test::RunCaseWalk(api(), [camera](const NimbrelCaseHost* host) {
        NimbrelWalkParse(host, "camera.txt", camera, kNimbrelCameraWrites,
                         kNimbrelCameraWriteCount);
    });
}

TEST_F(ThroughTheDll, EmptyTextWritesOnlyTheDefaults) {
    nimbrel::test::RunCaseWalk(api(), [](const NimbrelCaseHost* host) {
        NimbrelWalkParse(host, "empty text", "", nullptr, 0);
    });
}

// ---------------------------------------------------------------------------
// Double-byte code pages

// Lead bytes of code page 932: 0x81 to 0x9F and 0xE0 to 0xFC.
bool IsShiftJisLeadByte(unsigned b) {
    // For example, 0x81 is a lead byte and 0x40 is not, the two bytes the double-byte cases below
    // are built from.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The expected names exist for the first two kinds only; under kOther the code page tests skip
// themselves.
enum class CodePageKind { kSingleByte, kShiftJis, kOther };

// Asks the system about all 256 byte values instead of trusting the code page number alone,
// because the expected names depend on which bytes really act as lead bytes.
CodePageKind SystemCodePageKind() {
    bool anyLead = false;
    bool allAsShiftJis = true;
    for (unsigned b = 0; b < 256; ++b) {
        const bool lead = IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
        anyLead = anyLead || lead;
        allAsShiftJis = allAsShiftJis && lead == IsShiftJisLeadByte(b);
    }
    if (!anyLead) {
        return CodePageKind::kSingleByte;
    }
    // Both the number and the lead byte table have to agree with 932. Another double-byte code
    // page, or a 932 with a different table, would cut names elsewhere and ends up as kOther.
    return GetACP() == 932 && allAsShiftJis ? CodePageKind::kShiftJis : CodePageKind::kOther;
}

// The test registration says which ANSI code page the run is meant to have;
// a run that did not get it must not pass quietly.
TEST(CodePage, IsTheOneThisRunAskedFor) {
    const UINT acp = GetACP();
    std::printf("ANSI code page of this run: %u\n", acp);
    RecordProperty("AnsiCodePage", static_cast<int>(acp));
    const char* wanted = std::getenv("NIMBREL_WINE_CODE_PAGE");
    if (wanted == nullptr) {
        // Without a requested code page there is nothing to compare, so the run is reported as
        // skipped and not as passed.
        GTEST_SKIP() << "NIMBREL_WINE_CODE_PAGE is not set; code page " << acp;
    }
    EXPECT_EQ(acp, static_cast<UINT>(std::strtoul(wanted, nullptr, 10)));
}

struct DoubleByteCase {
    const char* what;
    std::string model;
    std::string singleByteName;  // the name when no byte is a lead byte
    std::string shiftJisName;    // the name under code page 932
};

// The limit is four bytes behind the prefix. In "QB2169-A" plus four 0x81 bytes, the bytes up to
// the limit are A 81 81 81. Under 932 they read as A, one whole character and a lone lead byte,
// which is dropped; single-byte keeps all four. The row before it also ends in 0x81 at the limit
// but pairs up evenly and stays whole, so looking at the last byte alone would not be enough.
const DoubleByteCase kDoubleByteCases[] = {
    {"a lead byte at the copy limit is left out", "QB2169-ABC\x81\x40", "QB2169-ABC\x81",
     "QB2169-ABC"},
    {"a lead byte right before the NUL is left out", "QB2169-ABC\x81", "QB2169-ABC\x81",
     "QB2169-ABC"},
    {"whole characters up to the limit are kept", "QB2169-\x81\x81\x81\x81Z",
     "QB2169-\x81\x81\x81\x81", "QB2169-\x81\x81\x81\x81"},
    {"characters are counted from the start", "QB2169-A\x81\x81\x81\x81", "QB2169-A\x81\x81\x81",
     "QB2169-A\x81\x81"},
    {"a lead byte at the end of a special-prefix tail", "KM5075-4G-ABC\x81\x40", "KM5475-ABC\x81",
     "KM5475-ABC"},
    {"a whole character inside a special-prefix tail", "KM5075-4G-AB\x81\x40Z", "KM5475-AB\x81\x40",
     "KM5475-AB\x81\x40"},
    {"ASCII is not affected", "QB2169-ABCD", "QB2169-ABCD", "QB2169-ABCD"},
};

TEST_F(ThroughTheDll, CodePageKeepsDoubleByteCharactersWhole) {
    const CodePageKind kind = SystemCodePageKind();
    if (kind == CodePageKind::kOther) {
        GTEST_SKIP() << "code page " << GetACP() << " is neither single-byte nor 932";
    }
    std::printf("ANSI code page %u: %s\n", GetACP(),
                kind == CodePageKind::kShiftJis ? "double-byte (932)" : "single-byte");
    for (const DoubleByteCase& c : kDoubleByteCases) {
        SCOPED_TRACE(c.what);
        const std::string& name =
            kind == CodePageKind::kShiftJis ? c.shiftJisName : c.singleByteName;
        const GuardedText model(c.model);

        // Always 12 bytes written: a name that lost a lead byte is
        // followed by two NULs.
        auto buffer = PatternBuffer(NIMBREL_FRIENDLY_NAME_SIZE + 4);
        auto expected = PatternBuffer(buffer.size());
        std::memset(expected.data(), 0, NIMBREL_FRIENDLY_NAME_SIZE);
        std::memcpy(expected.data(), name.data(), name.size());
        EXPECT_EQ(
            api().getMappingFriendlyName(model.c_str(), reinterpret_cast<char*>(buffer.data())),
            NIMBREL_OK);
        EXPECT_TRUE(BytesEqual(expected.data(), buffer.data(), buffer.size()));

        // The record's name is the same derived name; the family is the
        // model prefix's.
        auto record = PatternBuffer(sizeof(ServerParamRecord));
        EXPECT_EQ(api().getParamForServer(model.c_str(),
                                          reinterpret_cast<ServerParamRecord*>(record.data())),
                  NIMBREL_OK);
        const auto image = FilledRecord(name, c.model[0] == 'K' ? kKM5475 : kQB2169);
        EXPECT_TRUE(BytesEqual(image.data(), record.data(), record.size()));
    }
}

// A friendly name longer than the record's name field is cut to whole
// characters too.
TEST_F(ThroughTheDll, CodePageCutsLongRecordNamesToWholeCharacters) {
    const CodePageKind kind = SystemCodePageKind();
    if (kind == CodePageKind::kOther) {
        GTEST_SKIP() << "code page " << GetACP() << " is neither single-byte nor 932";
    }
    // 38 characters, then a double-byte character across the 39-byte limit.
    const std::string head = "QB2169-" + std::string(31, 'x');
    const std::string input = head + "\x81\x40" + "tail";
    // The head is 7 + 31 = 38 characters, so byte 39 is the lead byte 0x81. Single-byte keeps it
    // and fills the limit; under 932 its second byte would not fit, so the name ends after 38 and
    // the byte behind its NUL keeps the pattern.
    const std::string name = kind == CodePageKind::kShiftJis ? head : head + "\x81";
    const GuardedText friendlyName(input);
    auto record = PatternBuffer(sizeof(ServerParamRecord));
    EXPECT_EQ(api().getParamForServerByFriendlyName(
                  friendlyName.c_str(), reinterpret_cast<ServerParamRecord*>(record.data())),
              NIMBREL_OK);
    const auto image = FilledRecord(name, kQB2169);
    EXPECT_TRUE(BytesEqual(image.data(), record.data(), record.size()));
}

// A friendly name that fits the record's name field is stored as it was
// passed in, under every code page, a lone lead byte before its NUL too.
TEST_F(ThroughTheDll, CodePageKeepsARecordNameThatFitsByteForByte) {
    for (const std::string input : {"QB2169-\x81", "QB2169-ABC\x81", "QB2169-\x81\x40\x81"}) {
        SCOPED_TRACE(input);
        const GuardedText friendlyName(input);
        auto record = PatternBuffer(sizeof(ServerParamRecord));
        EXPECT_EQ(api().getParamForServerByFriendlyName(
                      friendlyName.c_str(), reinterpret_cast<ServerParamRecord*>(record.data())),
                  NIMBREL_OK);
        const auto image = FilledRecord(input, kQB2169);
        EXPECT_TRUE(BytesEqual(image.data(), record.data(), record.size()));
    }
}

}  // namespace
}  // namespace nimbrel::win32test
