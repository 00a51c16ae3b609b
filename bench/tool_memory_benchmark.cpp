// SPDX-License-Identifier: MIT
// Peak memory of the nimbrel tool on large device texts.  Each benchmark
// runs the tool once as a child process on a generated text of 1 MiB or
// 50 MiB and reads the child's peak resident set from the kernel (wait4,
// the getrusage record of that one child).  Reported as counters:
// peak_MiB, input_MiB, the ratio peak / input, and the exit status.
//
//   nimbrel_tool_memory_bench [--nimbrel_tool=PATH] [--nimbrel_cap_mib=N]
//
// --nimbrel_tool runs another build of the tool (an older one, to compare);
// --nimbrel_cap_mib limits the child's address space, so that a tool that
// grows without bound fails instead of taking the machine's memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_texts.hpp"

namespace {

std::string gTool = NIMBREL_TOOL_PATH;
std::size_t gCapMiB = 0;
std::string gScratch;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The texts: a typical camera text cycled; empty lines only; one line;
// bytes of a fixed pseudo-random sequence without NUL, so that all of it
// is read.
std::string MakeText(const std::string& kind, std::size_t size) {
    std::string text;
    text.reserve(size);
    if (kind == "realistic") {
        const std::string camera = nimbrel::bench::CameraText();
        while (text.size() + camera.size() <= size) {
            text += camera;
        }
        text.append(size - text.size(), '\n');
    } else if (kind == "empty_lines") {
        text.assign(size, '\n');
    } else if (kind == "one_line") {
        text = "HostName=";
        text.append(size - text.size(), 'h');
    } else {
        std::uint64_t state = 20270103;
        while (text.size() < size) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const auto byte = static_cast<unsigned char>(state >> 56);
            text.push_back(static_cast<char>(byte == 0 ? 1 : byte));
        }
    }
    return text;
}

std::string TextFile(const std::string& kind, std::size_t mib) {
    const std::string path = gScratch + "/" + kind + "-" + std::to_string(mib) + "MiB.txt";
    if (access(path.c_str(), R_OK) != 0) {
        const std::string text = MakeText(kind, mib * kMiB);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            std::perror(path.c_str());
            std::exit(2);
        }
        std::fclose(file);
    }
    return path;
}

struct ChildUse {
    int status = -1;
    long maxRssKiB = 0;
};

// Runs the tool with args, standard output and error to /dev/null.
ChildUse RunTool(const std::vector<std::string>& args) {
    std::vector<std::string> words{gTool};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (gCapMiB != 0) {
            const rlimit cap{gCapMiB * kMiB, gCapMiB * kMiB};
            setrlimit(RLIMIT_AS, &cap);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    ChildUse use;
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        use.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        use.maxRssKiB = usage.ru_maxrss;
    }
    return use;
}

void ToolMemory(benchmark::State& state, std::vector<std::string> args, std::string kind,
                std::size_t mib) {
    args.push_back(TextFile(kind, mib));
    ChildUse use;
    for (auto _ : state) {
        use = RunTool(args);
    }
    const double peak = static_cast<double>(use.maxRssKiB) / 1024.0;
    state.counters["peak_MiB"] = peak;
    state.counters["input_MiB"] = static_cast<double>(mib);
    state.counters["peak/input"] = peak / static_cast<double>(mib);
    state.counters["status"] = use.status;
}

}  // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--nimbrel_tool=", 0) == 0) {
            gTool = arg.substr(std::strlen("--nimbrel_tool="));
        } else if (arg.rfind("--nimbrel_cap_mib=", 0) == 0) {
            gCapMiB = std::stoul(arg.substr(std::strlen("--nimbrel_cap_mib=")));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    char scratch[] = "/tmp/nimbrel-memory-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    gScratch = scratch;
    const std::vector<std::vector<std::string>> commands = {
        {"parse"}, {"inspect"}, {"check"}, {"check", "--json"}};
    for (const std::size_t mib : {std::size_t{1}, std::size_t{50}}) {
        for (const char* kind : {"realistic", "empty_lines", "one_line", "random_bytes"}) {
            for (const std::vector<std::string>& command : commands) {
                std::string name = "memory/";
                for (const std::string& word : command) {
                    name += word == "--json" ? "_json" : word;
                }
                name += "/" + std::string(kind) + "/" + std::to_string(mib) + "MiB";
                benchmark::RegisterBenchmark(name.c_str(), ToolMemory, command, kind, mib)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 64;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string cleanup = "rm -rf '" + gScratch + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
