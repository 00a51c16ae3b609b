// SPDX-License-Identifier: MIT
// Each example device text and each fixture of this folder, parsed and
// dumped as the fields it writes (DumpParse: only what differs from the
// defaults), must match its checked-in baseline (baselines/<name>.txt)
// exactly.  The baselines are the library's own output (baselines/README.md):
// a mismatch prints the differing lines and writes the actual dump next to
// the test binary; SYSINFO_UPDATE_BASELINES=1 rewrites the baselines in the
// source tree, so that git diff shows the change for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sysinfo/support.hpp"

namespace {

using namespace sysinfo_test;

struct Source {
    const char* baseline;  // file name under baselines/, without ".txt"
    const char* folder;
    const char* file;
    const char* shownAs;  // the source as named in the baseline's first line
};

const Source kSources[] = {
    {"example-camera", SYSINFO_EXAMPLES_DIR, "camera.txt", "examples/devices/camera.txt"},
    {"example-video-server", SYSINFO_EXAMPLES_DIR, "video-server.txt",
     "examples/devices/video-server.txt"},
    {"example-speed-dome", SYSINFO_EXAMPLES_DIR, "speed-dome.txt",
     "examples/devices/speed-dome.txt"},
    {"fixture-one-channel-edges", SYSINFO_FIXTURES_DIR, "one-channel-edges.txt",
     "fixtures/one-channel-edges.txt"},
    {"fixture-fifteen-channels", SYSINFO_FIXTURES_DIR, "fifteen-channels.txt",
     "fixtures/fifteen-channels.txt"},
    {"fixture-no-model", SYSINFO_FIXTURES_DIR, "no-model.txt", "fixtures/no-model.txt"},
    {"fixture-rewritten-model", SYSINFO_FIXTURES_DIR, "rewritten-model.txt",
     "fixtures/rewritten-model.txt"},
    {"fixture-long-prefixed-model", SYSINFO_FIXTURES_DIR, "long-prefixed-model.txt",
     "fixtures/long-prefixed-model.txt"},
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The differing lines, at most a few, with their numbers.
std::string LineDiff(const std::string& actual, const std::string& expected) {
    const std::vector<std::string> a = Lines(actual);
    const std::vector<std::string> e = Lines(expected);
    std::ostringstream out;
    int shown = 0;
    for (std::size_t i = 0; i < std::max(a.size(), e.size()) && shown < 12; ++i) {
        const std::string* got = i < a.size() ? &a[i] : nullptr;
        const std::string* want = i < e.size() ? &e[i] : nullptr;
        if (got != nullptr && want != nullptr && *got == *want) {
            continue;
        }
        ++shown;
        out << "line " << i + 1 << ":\n  baseline: " << (want ? *want : "(none)")
            << "\n  actual:   " << (got ? *got : "(none)") << "\n";
    }
    return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecordDump, MatchesTheCheckedInBaselines) {
    const char* update = std::getenv("SYSINFO_UPDATE_BASELINES");
    const bool updating = update != nullptr && std::string(update) == "1";
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.shownAs);
        const std::string text = ReadFileBytes(std::string(source.folder) + "/" + source.file);
        ASSERT_FALSE(text.empty());
        const std::string dump = "# " + std::string(source.shownAs) + "\n" + DumpParse(text);
        const std::filesystem::path baseline =
            std::filesystem::path(SYSINFO_BASELINES_DIR) / (std::string(source.baseline) + ".txt");
        if (updating) {
            WriteFile(baseline, dump);
            continue;
        }
        const std::string expected = ReadFileBytes(baseline.string());
        if (dump != expected) {
            const auto actual =
                std::filesystem::path(SYSINFO_ACTUAL_DIR) / (std::string(source.baseline) + ".txt");
            WriteFile(actual, dump);
            ADD_FAILURE() << "dump differs from " << baseline.string() << "\n"
                          << LineDiff(dump, expected) << "actual dump written to "
                          << actual.string()
                          << "\nif the change is meant, rerun with SYSINFO_UPDATE_BASELINES=1 "
                             "and review git diff tests/sysinfo/baselines";
        }
    }
}

}  // namespace
