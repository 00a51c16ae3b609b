// Helpers shared by the catalogue and interface tests: byte-for-byte
// comparison with a readable report, and input strings that end right
// before an inaccessible page, so that reading past their NUL crashes.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace nimbrel::test {

// The byte every output buffer is filled with before a call, so that bytes
// a call must leave alone can be told from bytes it wrote.
inline constexpr unsigned char kPattern = 0xA5;

// Compares n bytes and lists the first differing offsets, each with the
// expected and the actual byte and, when describe is given, what the
// offset holds.
inline ::testing::AssertionResult BytesEqual(
    const void* expected, const void* actual, std::size_t n,
    const std::function<std::string(std::size_t)>& describe = {}) {
    const auto* e = static_cast<const unsigned char*>(expected);
    const auto* a = static_cast<const unsigned char*>(actual);
    std::size_t differing = 0;
    std::string report;
    for (std::size_t i = 0; i < n; ++i) {
        if (e[i] == a[i]) {
            continue;
        }
        if (++differing <= 24) {
            char line[96];
            std::snprintf(line, sizeof line, "\n  offset %3zu: expected 0x%02X, got 0x%02X", i,
                          e[i], a[i]);
            report += line;
            if (describe) {
                report += " (" + describe(i) + ")";
            }
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differing << " of " << n << " bytes differ:" << report
                                         << (differing > 24 ? "\n  ..." : "");
}

// True when every one of the n bytes at p is `byte`.
inline ::testing::AssertionResult AllBytesAre(const void* p, std::size_t n, unsigned char byte) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != byte) {
            return ::testing::AssertionFailure()
                   << "byte " << i << " is 0x" << std::hex << static_cast<int>(b[i])
                   << ", expected 0x" << static_cast<int>(byte);
        }
    }
    return ::testing::AssertionSuccess();
}

// A NUL-terminated copy of a text whose NUL is the last readable byte: the
// page behind it is mapped without access, so a function that reads one
// byte past the NUL faults instead of passing.
class GuardedText {
public:
    explicit GuardedText(std::string_view text) {
#if defined(_WIN32)
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        const std::size_t page = info.dwPageSize;
#else
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
        const std::size_t dataPages = (text.size() + 1 + page - 1) / page;
        size_ = (dataPages + 1) * page;
#if defined(_WIN32)
        void* map = VirtualAlloc(nullptr, size_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (map == nullptr) {
            ADD_FAILURE() << "VirtualAlloc failed";
            return;
        }
        base_ = static_cast<char*>(map);
        char* guard = base_ + dataPages * page;
        DWORD old = 0;
        if (VirtualProtect(guard, page, PAGE_NOACCESS, &old) == 0) {
            ADD_FAILURE() << "VirtualProtect failed";
        }
#else
        void* map =
            mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) {
            ADD_FAILURE() << "mmap failed";
            return;
        }
        base_ = static_cast<char*>(map);
        char* guard = base_ + dataPages * page;
        if (mprotect(guard, page, PROT_NONE) != 0) {
            ADD_FAILURE() << "mprotect failed";
        }
#endif
        text_ = guard - (text.size() + 1);
        std::memcpy(text_, text.data(), text.size());
        text_[text.size()] = '\0';
    }
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;
    ~GuardedText() {
        if (base_ != nullptr) {
#if defined(_WIN32)
            VirtualFree(base_, 0, MEM_RELEASE);
#else
            munmap(base_, size_);
#endif
        }
    }

    const char* c_str() const {
        return text_;
    }

private:
    char* base_ = nullptr;
    char* text_ = nullptr;
    std::size_t size_ = 0;
};

// A start line for test threads: each arrives and waits until all have, so
// that they run their calls at the same time.  (Not std::latch: the MinGW
// libstdc++ 12 can lose its wake-up, which leaves a thread waiting forever.)
class StartGate {
public:
    explicit StartGate(int threads) : waiting_(threads) {}
    void arrive_and_wait() {
        waiting_.fetch_sub(1);
        while (waiting_.load() > 0) {
            std::this_thread::yield();
        }
    }

private:
    std::atomic<int> waiting_;
};

// A printable form of a byte string for test names and messages.
inline std::string Printable(std::string_view s) {
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

}  // namespace nimbrel::test
