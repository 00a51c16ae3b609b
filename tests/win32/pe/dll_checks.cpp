// SPDX-License-Identifier: MIT
#include "dll_checks.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <set>

#include "version_resource.hpp"

namespace nimbrel_pe {

namespace {

constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kImageFileDll = 0x2000;
constexpr std::uint32_t kSectionExecutable = 0x20000000u;
constexpr std::uint32_t kResourceVersion = 16;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BDu;
constexpr std::uint32_t kFileTypeDll = 2;
// The project version (CMakeLists.txt), passed in by the build: its four
// parts and as written.  FILEVERSION a,b,c,d is stored as (a<<16|b, c<<16|d).
constexpr std::uint32_t kVersionParts[] = {NIMBREL_TEST_VERSION_PARTS};
constexpr std::uint32_t kVersionMS = kVersionParts[0] << 16 | kVersionParts[1];
constexpr std::uint32_t kVersionLS = kVersionParts[2] << 16 | kVersionParts[3];

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

}  // namespace

Problems CheckExports(const pe::Image& dll) {
    Problems problems;
    if (dll.machine() != kMachineI386) {
        problems.push_back("machine " + Hex(dll.machine()) + ", not i386");
    }
    if ((dll.characteristics() & kImageFileDll) == 0) {
        problems.push_back("the image is not marked as a DLL");
    }
    if (!dll.hasExports()) {
        problems.push_back("no export table");
        return problems;
    }
    if (dll.exportDllName() != "Nimbrel.dll") {
        problems.push_back("export table names the DLL \"" + dll.exportDllName() + "\"");
    }
    if (dll.ordinalBase() != 1) {
        problems.push_back("ordinal base " + std::to_string(dll.ordinalBase()) + ", not 1");
    }
    const std::size_t wanted = std::size(kDecoratedNames);
    if (dll.exports().size() != wanted) {
        problems.push_back(std::to_string(dll.exports().size()) + " export slots, not 9");
    }
    if (dll.exportNameCount() != wanted) {
        problems.push_back(std::to_string(dll.exportNameCount()) + " exported names, not 9");
    }
    for (const pe::Export& e : dll.exports()) {
        const std::string where = "ordinal " + std::to_string(e.ordinal);
        const std::size_t index = e.ordinal - dll.ordinalBase();
        if (index >= wanted || e.ordinal < 1 || e.ordinal > wanted) {
            for (const std::string& name : e.names) {
                problems.push_back("extra export " + name + " at " + where);
            }
            if (e.names.empty() && e.rva != 0) {
                problems.push_back("extra export by " + where);
            }
            continue;
        }
        const std::string wantedName = kDecoratedNames[e.ordinal - 1];
        if (e.names.size() != 1 || e.names.front() != wantedName) {
            std::string given;
            for (const std::string& name : e.names) {
                given += (given.empty() ? "" : ", ") + name;
            }
            problems.push_back(where + " is named \"" + given + "\", not " + wantedName);
        }
        if (e.rva == 0 || e.forwarded) {
            problems.push_back(where + " is " + (e.rva == 0 ? "empty" : "a forwarder"));
            continue;
        }
        const pe::Section* section = dll.SectionAt(e.rva);
        if (section == nullptr || (section->characteristics & kSectionExecutable) == 0) {
            problems.push_back(where + " does not point into code");
        }
    }
    return problems;
}

Problems CheckImports(const pe::Image& image) {
    static const std::set<std::string> kSystemDlls = {
        "kernel32.dll", "msvcrt.dll", "ntdll.dll", "user32.dll", "advapi32.dll", "ucrtbase.dll"};
    Problems problems;
    for (const pe::ImportedDll& dll : image.imports()) {
        const std::string name = Lower(dll.name);
        if (kSystemDlls.count(name) == 0 && name.rfind("api-ms-win-", 0) != 0) {
            problems.push_back("imports " + dll.name + ", which is not a Windows system DLL");
        }
    }
    return problems;
}

Problems CheckHostImports(const pe::Image& host) {
    Problems problems;
    const pe::ImportedDll* nimbrel = nullptr;
    for (const pe::ImportedDll& dll : host.imports()) {
        if (Lower(dll.name) == "nimbrel.dll") {
            nimbrel = &dll;
        }
    }
    if (nimbrel == nullptr) {
        problems.push_back("the host imports nothing from Nimbrel.dll");
        return problems;
    }
    if (nimbrel->name != "Nimbrel.dll") {
        problems.push_back("the host imports from \"" + nimbrel->name + "\"");
    }
    for (std::uint32_t ordinal : nimbrel->ordinals) {
        problems.push_back("the host imports ordinal " + std::to_string(ordinal) +
                           " instead of a name");
    }
    std::multiset<std::string> names(nimbrel->names.begin(), nimbrel->names.end());
    for (const char* wanted : kDecoratedNames) {
        const std::size_t n = names.count(wanted);
        if (n != 1) {
            problems.push_back("the host imports " + std::string(wanted) + " " + std::to_string(n) +
                               " times");
        }
        names.erase(wanted);
    }
    for (const std::string& other : names) {
        problems.push_back("the host imports the unknown name " + other);
    }
    return problems;
}

Problems CheckVersionResource(const pe::Image& dll) {
    Problems problems;
    const pe::Resource* version = nullptr;
    std::size_t count = 0;
    for (const pe::Resource& r : dll.resources()) {
        if (r.type == kResourceVersion) {
            version = &r;
            ++count;
        }
    }
    if (count != 1) {
        problems.push_back(std::to_string(count) + " version resources, not 1");
    }
    if (version == nullptr) {
        return problems;
    }
    if (version->name != 1) {
        problems.push_back("the version resource is not resource 1");
    }
    const Problems contents = CheckVersionInfo(version->data);
    problems.insert(problems.end(), contents.begin(), contents.end());
    return problems;
}

Problems CheckVersionInfo(std::span<const std::uint8_t> data) {
    Problems problems;
    pe::VersionNode root;
    pe::FixedFileInfo fixed;
    try {
        root = pe::ParseVersionResource(data);
        fixed = pe::ReadFixedFileInfo(root);
    } catch (const pe::FormatError& e) {
        problems.push_back(std::string("the version resource does not parse: ") + e.what());
        return problems;
    }
    if (root.key != "VS_VERSION_INFO") {
        problems.push_back("root key \"" + root.key + "\"");
    }
    if (fixed.signature != kFixedFileInfoSignature) {
        problems.push_back("fixed file information signature " + Hex(fixed.signature));
    }
    if (fixed.fileVersionMS != kVersionMS || fixed.fileVersionLS != kVersionLS) {
        problems.push_back("FILEVERSION " + Hex(fixed.fileVersionMS) + " " +
                           Hex(fixed.fileVersionLS) + ", not " NIMBREL_TEST_PROJECT_VERSION);
    }
    if (fixed.productVersionMS != kVersionMS || fixed.productVersionLS != kVersionLS) {
        problems.push_back("PRODUCTVERSION " + Hex(fixed.productVersionMS) + " " +
                           Hex(fixed.productVersionLS) + ", not " NIMBREL_TEST_PROJECT_VERSION);
    }
    if (fixed.fileType != kFileTypeDll) {
        problems.push_back("file type " + std::to_string(fixed.fileType) + ", not a DLL");
    }

    const auto stringInfo = root.Children("StringFileInfo");
    if (stringInfo.size() != 1) {
        problems.push_back(std::to_string(stringInfo.size()) + " StringFileInfo blocks, not 1");
    } else {
        const struct {
            const char* key;
            const char* version;
        } tables[] = {{"040904B0", NIMBREL_TEST_PROJECT_VERSION}, {"000004B0", "4.2.2.207"}};
        std::string keys;
        for (const pe::VersionNode& table : stringInfo.front()->children) {
            keys += (keys.empty() ? "" : " ") + table.key;
        }
        if (keys != "040904B0 000004B0") {
            problems.push_back("string tables \"" + keys + "\", not \"040904B0 000004B0\"");
        }
        for (const auto& wanted : tables) {
            const auto found = stringInfo.front()->Children(wanted.key);
            if (found.size() != 1) {
                continue;  // reported with the keys above
            }
            for (const char* value : {"FileVersion", "ProductVersion"}) {
                const auto strings = found.front()->Children(value);
                if (strings.size() != 1 || strings.front()->type != 1 ||
                    strings.front()->text != wanted.version) {
                    problems.push_back(std::string(wanted.key) + " " + value + " is not \"" +
                                       wanted.version + "\"" +
                                       (strings.size() == 1 ? ": \"" + strings.front()->text + "\""
                                                            : std::string()));
                }
            }
        }
    }

    const auto varInfo = root.Children("VarFileInfo");
    const std::vector<std::uint8_t> pairs = {0x09, 0x04, 0xB0, 0x04, 0x00, 0x00, 0xB0, 0x04};
    if (varInfo.size() != 1) {
        problems.push_back(std::to_string(varInfo.size()) + " VarFileInfo blocks, not 1");
    } else {
        const auto translation = varInfo.front()->Children("Translation");
        if (translation.size() != 1 || translation.front()->value != pairs) {
            problems.push_back("Translation does not list 0x0409/1200 and 0x0000/1200");
        }
    }
    return problems;
}

}  // namespace nimbrel_pe
