// SPDX-License-Identifier: MIT
// Reads the built DLL, a host linked with its import library and a DLL
// linked the compiler driver's default way (the counter-example) as files,
// and checks the export table, the import tables and the version resource.
// The build passes the three paths in NIMBREL_DLL, NIMBREL_LINKED_HOST and
// NIMBREL_MISBUILT_DLL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dll_checks.hpp"
#include "pe_image.hpp"
#include "version_resource.hpp"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string PathFrom(const char* variable) {
    const char* value = std::getenv(variable);
    return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

// Loads the file named by an environment variable, or fails the test.
#define LOAD_IMAGE(image, variable)                                      \
    const std::string image##Path = PathFrom(variable);                  \
    ASSERT_FALSE(image##Path.empty()) << variable " is not set";         \
    std::vector<std::uint8_t> image##Bytes = ReadFile(image##Path);      \
    ASSERT_FALSE(image##Bytes.empty()) << "cannot read " << image##Path; \
    const pe::Image image(image##Bytes)

TEST(NimbrelDll, ExportsExactlyTheNineDecoratedNamesAtOrdinalsOneToNine) {
    LOAD_IMAGE(dll, "NIMBREL_DLL");
    EXPECT_THAT(nimbrel_pe::CheckExports(dll), IsEmpty());
    // The same facts spelled out, so that a failure reads plainly.
    ASSERT_EQ(dll.exports().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(dll.exports()[i].ordinal, i + 1);
        EXPECT_THAT(dll.exports()[i].names, ::testing::ElementsAre(nimbrel_pe::kDecoratedNames[i]));
    }
}

TEST(NimbrelDll, ImportsOnlyWindowsSystemDlls) {
    LOAD_IMAGE(dll, "NIMBREL_DLL");
    EXPECT_THAT(nimbrel_pe::CheckImports(dll), IsEmpty());
    std::vector<std::string> names;
    for (const pe::ImportedDll& imported : dll.imports()) {
        names.push_back(imported.name);
    }
    EXPECT_THAT(names, Contains("KERNEL32.dll"));
}

TEST(NimbrelDll, CarriesOneVersionResourceWithBothLanguageBlocks) {
    LOAD_IMAGE(dll, "NIMBREL_DLL");
    EXPECT_THAT(nimbrel_pe::CheckVersionResource(dll), IsEmpty());
}

TEST(LinkedHost, ImportsTheNineDecoratedNamesFromNimbrelDll) {
    LOAD_IMAGE(host, "NIMBREL_LINKED_HOST");
    EXPECT_THAT(nimbrel_pe::CheckHostImports(host), IsEmpty());
    EXPECT_THAT(nimbrel_pe::CheckImports(host), Contains(HasSubstr("Nimbrel.dll")))
        << "the host's one non-system import is Nimbrel.dll";
    EXPECT_EQ(nimbrel_pe::CheckImports(host).size(), 1u);
}

// Hosts in the MSVC ABI, linked by lld-link against each import library:
// the two shipped ones bind the nine decorated names, the one made from
// Nimbrel.msvc.def binds ordinals 1 to 9.
TEST(MsvcHost, BindsTheDecoratedNamesThroughEachShippedImportLibrary) {
    for (const char* variable : {"NIMBREL_MSVC_HOST_LIB", "NIMBREL_MSVC_HOST_DLL_A"}) {
        SCOPED_TRACE(variable);
        if (PathFrom(variable).empty()) {
            GTEST_SKIP() << variable << " is not set: the MSVC-ABI hosts were not built";
        }
        std::vector<std::uint8_t> bytes = ReadFile(PathFrom(variable));
        ASSERT_FALSE(bytes.empty()) << "cannot read " << PathFrom(variable);
        const pe::Image host(bytes);
        EXPECT_EQ(nimbrel_pe::CheckHostImports(host), std::vector<std::string>{});
    }
}

TEST(MsvcHost, BindsOrdinalsOneToNineThroughTheMicrosoftDef) {
    if (PathFrom("NIMBREL_MSVC_HOST_DEF").empty()) {
        GTEST_SKIP() << "NIMBREL_MSVC_HOST_DEF is not set: the MSVC-ABI hosts were not built";
    }
    LOAD_IMAGE(host, "NIMBREL_MSVC_HOST_DEF");
    const pe::ImportedDll* nimbrel = nullptr;
    for (const pe::ImportedDll& imported : host.imports()) {
        if (imported.name == "Nimbrel.dll") {
            nimbrel = &imported;
        }
    }
    ASSERT_NE(nimbrel, nullptr) << "the host imports nothing from Nimbrel.dll";
    EXPECT_EQ(nimbrel->names, std::vector<std::string>{});
    std::vector<std::uint32_t> ordinals = nimbrel->ordinals;
    std::sort(ordinals.begin(), ordinals.end());
    EXPECT_EQ(ordinals, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// nimbrel.exe is linked statically: besides Nimbrel.dll it imports Windows
// system DLLs only (the C runtime, kernel32, the sockets DLL for the
// address parser, WinHTTP and the certificate functions for URLs), and
// nothing of the MinGW runtime.
TEST(ToolExe, ImportsNimbrelDllAndWindowsSystemDllsOnly) {
    if (PathFrom("NIMBREL_TOOL_EXE").empty()) {
        GTEST_SKIP() << "NIMBREL_TOOL_EXE is not set: nimbrel.exe was not built";
    }
    LOAD_IMAGE(tool, "NIMBREL_TOOL_EXE");
    std::vector<std::string> names;
    for (const pe::ImportedDll& imported : tool.imports()) {
        std::string name = imported.name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"crypt32.dll", "kernel32.dll", "msvcrt.dll",
                                               "nimbrel.dll", "winhttp.dll", "ws2_32.dll"}));
}

// The faults a MinGW build makes on its own: names without the leading
// underscore, every global exported, the libgcc DLL imported, no version
// resource.  Each check must name them.
TEST(DefaultLinkedDll, IsRejectedByEveryCheck) {
    LOAD_IMAGE(dll, "NIMBREL_MISBUILT_DLL");
    const auto exports = nimbrel_pe::CheckExports(dll);
    EXPECT_THAT(exports, Contains(HasSubstr("not _Nimbrel_EnumerateSupportingMode@8")));
    EXPECT_THAT(exports, Contains(HasSubstr("exported names, not 9")));
    EXPECT_THAT(exports, Contains(HasSubstr("extra export")));
    EXPECT_THAT(nimbrel_pe::CheckImports(dll), Contains(HasSubstr("libgcc")));
    EXPECT_THAT(nimbrel_pe::CheckVersionResource(dll),
                ::testing::ElementsAre("0 version resources, not 1"));
}

// --- The version resource checks, against altered copies of the real one --

std::vector<std::uint8_t> VersionData(const pe::Image& dll) {
    for (const pe::Resource& r : dll.resources()) {
        if (r.type == 16) {
            return r.data;
        }
    }
    return {};
}

std::vector<std::uint8_t> Utf16(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// Replaces the first occurrence of one UTF-16 text by another of the same
// length; false when the text does not occur.
bool ReplaceUtf16(std::vector<std::uint8_t>& data, const std::string& from, const std::string& to) {
    const auto f = Utf16(from);
    const auto t = Utf16(to);
    const auto at = std::search(data.begin(), data.end(), f.begin(), f.end());
    if (at == data.end() || f.size() != t.size()) {
        return false;
    }
    std::copy(t.begin(), t.end(), at);
    return true;
}

// The project version with its first digit changed: as long, not the same.
std::string OtherVersion() {
    std::string version = NIMBREL_TEST_PROJECT_VERSION;
    version[0] = version[0] == '9' ? '8' : static_cast<char>(version[0] + 1);
    return version;
}

TEST(VersionResourceCheck, NamesEachAlteredFact) {
    LOAD_IMAGE(dll, "NIMBREL_DLL");
    const auto original = VersionData(dll);
    ASSERT_FALSE(original.empty());
    ASSERT_THAT(nimbrel_pe::CheckVersionInfo(original), IsEmpty());

    const struct {
        const char* what;
        std::string from, to, problem;
    } alterations[] = {
        {"neutral block key", "000004B0", "000004B1", "string tables"},
        {"English block key", "040904B0", "040704B0", "string tables"},
        {"neutral version", "4.2.2.207", "4.2.2.208", "000004B0 FileVersion"},
        {"English version", NIMBREL_TEST_PROJECT_VERSION, OtherVersion(), "040904B0 FileVersion"},
        {"root key", "VS_VERSION_INFO", "VS_VERSION_INFX", "root key"},
    };
    for (const auto& a : alterations) {
        SCOPED_TRACE(a.what);
        auto data = original;
        ASSERT_TRUE(ReplaceUtf16(data, a.from, a.to));
        EXPECT_THAT(nimbrel_pe::CheckVersionInfo(data), Contains(HasSubstr(a.problem)));
    }

    // The translation pairs: change the neutral pair's language.
    {
        auto data = original;
        const std::vector<std::uint8_t> pairs = {0x09, 0x04, 0xB0, 0x04, 0x00, 0x00, 0xB0, 0x04};
        auto at = std::search(data.begin(), data.end(), pairs.begin(), pairs.end());
        ASSERT_NE(at, data.end());
        at[4] = 0x07;
        EXPECT_THAT(nimbrel_pe::CheckVersionInfo(data), Contains(HasSubstr("Translation")));
    }
    // The fixed file version: a,b,c,d is stored as a<<16|b, c<<16|d.
    {
        auto data = original;
        const std::vector<std::uint8_t> signature = {0xBD, 0x04, 0xEF, 0xFE};
        auto at = std::search(data.begin(), data.end(), signature.begin(), signature.end());
        ASSERT_NE(at, data.end());
        at[12] ^= 1;  // file version, least significant word: another build
        EXPECT_THAT(nimbrel_pe::CheckVersionInfo(data), Contains(HasSubstr("FILEVERSION")));
    }
    // A root node longer than the data does not parse.
    {
        auto data = original;
        data[0] = 0xFF;
        data[1] = 0xFF;
        EXPECT_THAT(nimbrel_pe::CheckVersionInfo(data), Contains(HasSubstr("does not parse")));
    }
}

// --- The reader itself ------------------------------------------------------

TEST(PeReader, RejectsTruncatedAndForeignFiles) {
    LOAD_IMAGE(dll, "NIMBREL_DLL");
    // The file may carry a symbol table behind its sections; the cuts fall
    // into the headers or into section data.
    std::size_t sectionsEnd = 0;
    for (const pe::Section& s : dll.sections()) {
        sectionsEnd = std::max<std::size_t>(sectionsEnd, std::size_t{s.rawOffset} + s.rawSize);
    }
    for (std::size_t keep : {std::size_t{0}, std::size_t{2}, std::size_t{64}, std::size_t{512},
                             sectionsEnd / 2, sectionsEnd - 1}) {
        SCOPED_TRACE(keep);
        std::vector<std::uint8_t> cut(dllBytes.begin(),
                                      dllBytes.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_THROW(pe::Image{cut}, pe::FormatError);
    }
    const auto self = ReadFile("/proc/self/exe");  // an ELF file
    ASSERT_FALSE(self.empty());
    EXPECT_THROW(pe::Image{self}, pe::FormatError);
}

}  // namespace
