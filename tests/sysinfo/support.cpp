#include "sysinfo/support.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sysinfo_test {

namespace {

std::size_t PageSize() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

struct IntegerField {
    const char* name;
    std::size_t offset;
};

constexpr IntegerField kIntegerFields[] = {
    {"CapVersion", offsetof(SysInfoRecord, CapVersion)},
    {"Event", offsetof(SysInfoRecord, Event)},
    {"RTSPPort", offsetof(SysInfoRecord, RTSPPort)},
    {"CameraNumber", offsetof(SysInfoRecord, CameraNumber)},
    {"UartNumber", offsetof(SysInfoRecord, UartNumber)},
    {"DINumber", offsetof(SysInfoRecord, DINumber)},
    {"DONumber", offsetof(SysInfoRecord, DONumber)},
    {"VideoCodec", offsetof(SysInfoRecord, VideoCodec)},
    {"AudioCodec", offsetof(SysInfoRecord, AudioCodec)},
    {"MotionDetectionMethod", offsetof(SysInfoRecord, MotionDetectionMethod)},
    {"StreamingProtocol", offsetof(SysInfoRecord, StreamingProtocol)},
};

struct BitName {
    std::int32_t bit;
    const char* name;
};

constexpr BitName kVideoBits[] = {
    {NIMBREL_VIDEO_JPEG, "JPEG"}, {NIMBREL_VIDEO_H263, "H263"}, {NIMBREL_VIDEO_MP4V, "MP4V"}};
constexpr BitName kAudioBits[] = {{NIMBREL_AUDIO_G722, "G722"},
                                  {NIMBREL_AUDIO_G729, "G729"},
                                  {NIMBREL_AUDIO_AAC4, "AAC4"},
                                  {NIMBREL_AUDIO_GAMR, "GAMR"}};
constexpr BitName kProtocolBits[] = {
    {NIMBREL_PROTOCOL_SG_JPEG_HTTP, "SG_JPEG_HTTP"},
    {NIMBREL_PROTOCOL_MP_MJPEG_HTTP, "MP_MJPEG_HTTP"},
    {NIMBREL_PROTOCOL_8072_V_HTTP, "8072_V_HTTP"},
    {NIMBREL_PROTOCOL_8072_AV_TCP, "8072_AV_TCP"},
    {NIMBREL_PROTOCOL_8072_AV_UDP, "8072_AV_UDP"},
    {NIMBREL_PROTOCOL_9072_AV_HTTP, "9072_AV_HTTP"},
    {NIMBREL_PROTOCOL_9072_AV_UDP, "9072_AV_UDP"},
    {NIMBREL_PROTOCOL_9072_TALK_HTTP, "9072_TALK_HTTP"},
    {NIMBREL_PROTOCOL_RTSP_RTP_UDP, "RTSP_RTP_UDP"},
    {NIMBREL_PROTOCOL_RTSP_RTP_TCP, "RTSP_RTP_TCP"},
    {NIMBREL_PROTOCOL_RTSP_RTP_HTTP, "RTSP_RTP_HTTP"},
    {NIMBREL_PROTOCOL_RTSP_RTP_MCAST, "RTSP_RTP_MCAST"},
    {NIMBREL_PROTOCOL_RTP_MCAST, "RTP_MCAST"},
};

template <std::size_t N>
std::string BitSetText(std::int32_t value, const BitName (&names)[N]) {
    std::string text = std::to_string(value) + " =";
    auto rest = static_cast<std::uint32_t>(value);
    if (rest == 0) {
        return text + " none";
    }
    const char* separator = " ";
    for (const BitName& entry : names) {
        const auto bit = static_cast<std::uint32_t>(entry.bit);
        if ((rest & bit) != 0) {
            text += separator;
            text += entry.name;
            separator = "|";
            rest &= ~bit;
        }
    }
    if (rest != 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(rest));
        text += separator;
        text += hex;
    }
    return text;
}

// The field's bytes without the zero bytes that end it.
std::string FieldText(const char* field, std::size_t size) {
    while (size > 0 && field[size - 1] == '\0') {
        --size;
    }
    return "\"" + Escape(std::string_view(field, size)) + "\"";
}

std::string Hex32(std::int32_t value) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<std::uint32_t>(value));
    return hex;
}

}  // namespace

GuardedPages::GuardedPages(std::size_t size) {
    const std::size_t page = PageSize();
    usableSize_ = (size + page - 1) / page * page;
    if (usableSize_ == 0) {
        usableSize_ = page;
    }
    totalSize_ = usableSize_ + 2 * page;
#if defined(_WIN32)
    base_ = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, totalSize_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (base_ == nullptr) {
        throw std::bad_alloc();
    }
    DWORD old = 0;
    VirtualProtect(base_, page, PAGE_NOACCESS, &old);
    VirtualProtect(base_ + page + usableSize_, page, PAGE_NOACCESS, &old);
#else
    void* map =
        mmap(nullptr, totalSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) {
        throw std::bad_alloc();
    }
    base_ = static_cast<unsigned char*>(map);
    if (mprotect(base_, page, PROT_NONE) != 0 ||
        mprotect(base_ + page + usableSize_, page, PROT_NONE) != 0) {
        munmap(map, totalSize_);
        throw std::bad_alloc();
    }
#endif
    usable_ = base_ + page;
}

void GuardedPages::MakeReadOnly() {
#if defined(_WIN32)
    DWORD old = 0;
    const BOOL done = VirtualProtect(usable_, usableSize_, PAGE_READONLY, &old);
    ASSERT_NE(done, 0);
#else
    ASSERT_EQ(mprotect(usable_, usableSize_, PROT_READ), 0);
#endif
}

GuardedPages::~GuardedPages() {
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, totalSize_);
#endif
}

SysInfoRecord FilledRecord(unsigned char fill) {
    SysInfoRecord r;
    std::memset(&r, fill, sizeof r);
    return r;
}

GuardedText::GuardedText(std::string_view text)
    : pages_(text.size() + 1), text_(reinterpret_cast<char*>(pages_.Back(text.size() + 1))) {
    std::memcpy(text_, text.data(), text.size());
    text_[text.size()] = '\0';
    pages_.MakeReadOnly();
}

void ApplyDefaults(SysInfoRecord& r) {
    for (std::int32_t& entry : r.PTZEnabled) {
        entry = -1;
    }
    r.CapVersion = -1;
    r.Event = -1;
    r.CameraNumber = 1;
    r.MotionDetectionMethod = 1;
    r.VideoCodec = 0;
    r.AudioCodec = 0;
    r.StreamingProtocol = 0;
}

SysInfoRecord DefaultsOver(unsigned char fill) {
    SysInfoRecord r = FilledRecord(fill);
    ApplyDefaults(r);
    return r;
}

SysInfoRecord ParseText(std::string_view text, unsigned char fill, Placement placement) {
    return ParseOver(text, FilledRecord(fill), placement);
}

SysInfoRecord ParseOver(std::string_view text, const SysInfoRecord& initial, Placement placement) {
    const GuardedText guardedText(text);
    GuardedPages recordPages(sizeof(SysInfoRecord));
    unsigned char* where = placement == Placement::kFront ? recordPages.Front()
                                                          : recordPages.Back(sizeof(SysInfoRecord));
    auto* record = new (where) SysInfoRecord(initial);

    EXPECT_EQ(Nimbrel_ParseSysInfo(guardedText.c_str(), record), NIMBREL_OK);
    return *record;
}

void PutText(char* field, std::size_t fieldSize, std::size_t copyLength, std::string_view bytes) {
    ASSERT_LE(copyLength, fieldSize);
    ASSERT_LE(bytes.size(), copyLength) << "expected text longer than the copy length";
    std::memcpy(field, bytes.data(), bytes.size());
    std::memset(field + bytes.size(), 0, copyLength - bytes.size());
}

void SetModel(SysInfoRecord& r, std::string_view bytes) {
    PutText(r.Model, sizeof r.Model, kModelCopy, bytes);
}

void SetHostName(SysInfoRecord& r, std::string_view bytes) {
    PutText(r.HostName, sizeof r.HostName, kHostNameCopy, bytes);
}

void SetLocation(SysInfoRecord& r, int channel, std::string_view bytes) {
    char* field = r.Location[static_cast<std::size_t>(channel)];
    PutText(field, sizeof r.Location[0], kLocationCopy, bytes);
}

void SetPreset(SysInfoRecord& r, int channel, int slot, std::string_view bytes) {
    char* field = r.Preset[static_cast<std::size_t>(channel)][static_cast<std::size_t>(slot)];
    PutText(field, sizeof r.Preset[0][0], kPresetCopy, bytes);
}

void SetAccessName(SysInfoRecord& r, std::string_view bytes) {
    PutText(r.RTSPAccessName, sizeof r.RTSPAccessName, kAccessNameCopy, bytes);
}

::testing::AssertionResult SameBytes(const SysInfoRecord& actual, const SysInfoRecord& expected) {
    const auto* a = reinterpret_cast<const unsigned char*>(&actual);
    const auto* e = reinterpret_cast<const unsigned char*>(&expected);
    std::size_t differing = 0;
    std::ostringstream report;
    for (std::size_t i = 0; i < sizeof(SysInfoRecord); ++i) {
        if (a[i] == e[i]) {
            continue;
        }
        if (++differing <= 16) {
            char line[96];
            std::snprintf(line, sizeof line, "\n  offset %zu, %s: got 0x%02X, want 0x%02X", i,
                          FieldAt(i).c_str(), a[i], e[i]);
            report << line;
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differing << " byte(s) differ:" << report.str();
}

void ExpectParse(std::string_view text, const Change& change) {
    for (const unsigned char fill : {static_cast<unsigned char>(0), kPattern}) {
        SCOPED_TRACE(fill == 0 ? "zero-filled record" : "pattern-filled record");
        SysInfoRecord expected = DefaultsOver(fill);
        change(expected);
        EXPECT_TRUE(SameBytes(ParseText(text, fill), expected));
    }
}

std::string FieldAt(std::size_t offset) {
    constexpr std::size_t kHostName = offsetof(SysInfoRecord, HostName);
    constexpr std::size_t kLocation = offsetof(SysInfoRecord, Location);
    constexpr std::size_t kPreset = offsetof(SysInfoRecord, Preset);
    constexpr std::size_t kAccessName = offsetof(SysInfoRecord, RTSPAccessName);
    constexpr std::size_t kPtz = offsetof(SysInfoRecord, PTZEnabled);
    constexpr std::size_t kLocationSize = sizeof(SysInfoRecord::Location[0]);
    constexpr std::size_t kSlotSize = sizeof(SysInfoRecord::Preset[0][0]);
    constexpr std::size_t kChannelPresets = sizeof(SysInfoRecord::Preset[0]);
    const auto index = [](std::size_t i) { return "[" + std::to_string(i) + "]"; };
    const auto byte = [](std::size_t i) { return " byte " + std::to_string(i); };

    if (offset < kHostName) {
        return "Model" + byte(offset);
    }
    if (offset < kLocation) {
        return "HostName" + byte(offset - kHostName);
    }
    if (offset < kPreset) {
        const std::size_t o = offset - kLocation;
        return "Location" + index(o / kLocationSize) + byte(o % kLocationSize);
    }
    if (offset < kAccessName) {
        const std::size_t o = offset - kPreset;
        return "Preset" + index(o / kChannelPresets) + index(o % kChannelPresets / kSlotSize) +
               byte(o % kSlotSize);
    }
    if (offset < kPtz) {
        return "RTSPAccessName" + byte(offset - kAccessName);
    }
    if (offset < kIntegerFields[0].offset) {
        return "PTZEnabled" + index((offset - kPtz) / 4) + byte((offset - kPtz) % 4);
    }
    for (const IntegerField& field : kIntegerFields) {
        if (offset < field.offset + 4) {
            return field.name + byte(offset - field.offset);
        }
    }
    return "beyond the record";
}

std::string Escape(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

std::string DumpRecord(const SysInfoRecord& r) {
    std::ostringstream out;
    out << "Model: " << FieldText(r.Model, sizeof r.Model) << "\n";
    out << "HostName: " << FieldText(r.HostName, sizeof r.HostName) << "\n";
    for (std::size_t c = 0; c < NIMBREL_CHANNELS; ++c) {
        out << "Location[" << c << "]: " << FieldText(r.Location[c], sizeof r.Location[c]) << "\n";
    }
    for (std::size_t c = 0; c < NIMBREL_CHANNELS; ++c) {
        for (std::size_t p = 0; p < NIMBREL_PRESET_SLOTS; ++p) {
            out << "Preset[" << c << "][" << p
                << "]: " << FieldText(r.Preset[c][p], sizeof r.Preset[c][p]) << "\n";
        }
    }
    out << "RTSPAccessName: " << FieldText(r.RTSPAccessName, sizeof r.RTSPAccessName) << "\n";
    for (std::size_t c = 0; c < NIMBREL_CHANNELS; ++c) {
        out << "PTZEnabled[" << c << "]: " << r.PTZEnabled[c] << "\n";
    }
    out << "CapVersion: " << r.CapVersion << " = " << Hex32(r.CapVersion) << "\n";
    out << "Event: " << r.Event << "\n";
    out << "RTSPPort: " << r.RTSPPort << "\n";
    out << "CameraNumber: " << r.CameraNumber << "\n";
    out << "UartNumber: " << r.UartNumber << "\n";
    out << "DINumber: " << r.DINumber << "\n";
    out << "DONumber: " << r.DONumber << "\n";
    out << "VideoCodec: " << BitSetText(r.VideoCodec, kVideoBits) << "\n";
    out << "AudioCodec: " << BitSetText(r.AudioCodec, kAudioBits) << "\n";
    out << "MotionDetectionMethod: " << r.MotionDetectionMethod << "\n";
    out << "StreamingProtocol: " << BitSetText(r.StreamingProtocol, kProtocolBits) << "\n";
    return out.str();
}

std::string Distinct(std::size_t n, std::size_t seed) {
    static constexpr char kCycle[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kCycleLength = sizeof kCycle - 1;
    std::string s;
    s.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        s += kCycle[(seed + i) % kCycleLength];
    }
    return s;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sysinfo_test
