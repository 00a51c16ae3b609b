#include "nimbrel_api.hpp"

#include <cstdio>

namespace nimbrel::win32test {

::testing::AssertionResult ResolveByName(HMODULE module, NimbrelApi& api) {
    FARPROC found[std::size(kExports)] = {};
    for (std::size_t i = 0; i < std::size(kExports); ++i) {
        found[i] = GetProcAddress(module, kExports[i].decoratedName);
        if (found[i] == nullptr) {
            return ::testing::AssertionFailure() << "GetProcAddress(\"" << kExports[i].decoratedName
                                                 << "\") failed, error " << GetLastError();
        }
    }
    api.enumerateSupportingMode = BitCast<decltype(api.enumerateSupportingMode)>(found[0]);
    api.freeFriendlyNameList = BitCast<decltype(api.freeFriendlyNameList)>(found[1]);
    api.getDataFilePath = BitCast<decltype(api.getDataFilePath)>(found[2]);
    api.getMappingFriendlyName = BitCast<decltype(api.getMappingFriendlyName)>(found[3]);
    api.getParamForServer = BitCast<decltype(api.getParamForServer)>(found[4]);
    api.getParamForServerByFriendlyName =
        BitCast<decltype(api.getParamForServerByFriendlyName)>(found[5]);
    api.getVersionInfo = BitCast<decltype(api.getVersionInfo)>(found[6]);
    api.parseSysInfo = BitCast<decltype(api.parseSysInfo)>(found[7]);
    api.setDataFilePath = BitCast<decltype(api.setDataFilePath)>(found[8]);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BytesEqual(const void* expected, const void* actual, std::size_t n) {
    const auto* e = static_cast<const unsigned char*>(expected);
    const auto* a = static_cast<const unsigned char*>(actual);
    std::size_t differing = 0;
    std::string report;
    for (std::size_t i = 0; i < n; ++i) {
        if (e[i] == a[i]) {
            continue;
        }
        if (++differing <= 16) {
            char line[80];
            std::snprintf(line, sizeof line, "\n  offset %5u: expected 0x%02X, got 0x%02X",
                          static_cast<unsigned>(i), e[i], a[i]);
            report += line;
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differing << " of " << n << " bytes differ:" << report;
}

GuardedText::GuardedText(const std::string& text) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const std::size_t page = info.dwPageSize;
    const std::size_t needed = text.size() + 1;
    const std::size_t usable = (needed + page - 1) / page * page;
    base_ = VirtualAlloc(nullptr, usable + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (base_ == nullptr) {
        ADD_FAILURE() << "VirtualAlloc failed, error " << GetLastError();
        static const char empty[] = "";
        text_ = empty;
        return;
    }
    auto* bytes = static_cast<char*>(base_);
    DWORD old = 0;
    if (VirtualProtect(bytes + usable, page, PAGE_NOACCESS, &old) == 0) {
        ADD_FAILURE() << "VirtualProtect failed, error " << GetLastError();
    }
    char* start = bytes + usable - needed;
    std::memcpy(start, text.data(), text.size());
    start[text.size()] = '\0';
    text_ = start;
}

GuardedText::~GuardedText() {
    if (base_ != nullptr) {
        VirtualFree(base_, 0, MEM_RELEASE);
    }
}

}  // namespace nimbrel::win32test
