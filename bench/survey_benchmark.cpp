// SPDX-License-Identifier: MIT
// nimbrel survey against the device simulator, which answers every request
// after 50 ms, as a device on a site's network does: devices per second at
// --jobs 1, 16 and 64 over 2,000 devices, and the tool's peak memory
// (resident set) over 2,000 and 20,000 devices.  Each benchmark runs the
// built tool once as a child process; the counters are its figures.
//
//   nimbrel_survey_bench [--benchmark_filter=...]
//
// Not a test: the figures depend on the machine; docs/performance.md holds
// them with the command that made them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kDelayMs = 50;
constexpr int kPorts = 4;

// The simulator, started once for every benchmark of the run.
class Simulator {
public:
    Simulator() {
        char folder[] = "/tmp/nimbrel-survey-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = folder;
        std::ifstream example(NIMBREL_EXAMPLES_DIR "/camera.txt", std::ios::binary);
        std::ofstream(root_ + "/camera.txt", std::ios::binary) << example.rdbuf();
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            const std::string delay = std::to_string(kDelayMs);
            const std::string ports = std::to_string(kPorts);
            execl(NIMBREL_SIMULATOR_PYTHON, NIMBREL_SIMULATOR_PYTHON, NIMBREL_SIMULATOR_SCRIPT,
                  "--root", root_.c_str(), "--delay-ms", delay.c_str(), "--ports", ports.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        close(out[0]);
        // {"http": [p1, p2, ...], ...}: the numbers between the brackets.
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']');
        if (open == std::string::npos || close == std::string::npos) {
            throw std::runtime_error("the device simulator did not start");
        }
        std::string list = line.substr(open + 1, close - open - 1);
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            ports_.push_back(std::stoi(list.substr(at, comma - at)));
            at = comma + 1;
        }
    }
    ~Simulator() {
        close(input_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        const std::string command = "rm -rf '" + root_ + "'";
        (void)!std::system(command.c_str());
    }

    // A --from list of n devices, spread over the ports.
    std::string SourceList(int devices) const {
        const std::string path = root_ + "/sources-" + std::to_string(devices) + ".txt";
        std::ofstream list(path);
        for (int i = 0; i < devices; ++i) {
            list << "http://127.0.0.1:" << ports_[static_cast<std::size_t>(i) % ports_.size()]
                 << "/files/camera.txt?device=" << i << "\n";
        }
        return path;
    }

private:
    std::string root_;
    pid_t pid_ = -1;
    int input_ = -1;
    std::vector<int> ports_;
};

Simulator& TheSimulator() {
    static Simulator simulator;
    return simulator;
}

struct SurveyRun {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

SurveyRun RunSurvey(const std::string& sources, int jobs) {
    const std::string jobsText = std::to_string(jobs);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(NIMBREL_TOOL_PATH, NIMBREL_TOOL_PATH, "survey", "--jobs", jobsText.c_str(), "--from",
              sources.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    SurveyRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void Survey(benchmark::State& state) {
    const int devices = static_cast<int>(state.range(0));
    const int jobs = static_cast<int>(state.range(1));
    const std::string sources = TheSimulator().SourceList(devices);
    SurveyRun run;
    for (auto _ : state) {
        run = RunSurvey(sources, jobs);
        state.SetIterationTime(run.seconds);
    }
    if (run.status != 0) {
        state.SkipWithError("the survey did not read every device");
        return;
    }
    state.counters["devices_per_s"] = static_cast<double>(devices) / run.seconds;
    state.counters["peak_MiB"] = static_cast<double>(run.peakKiB) / 1024.0;
}

BENCHMARK(Survey)
    ->Name("survey/devices_jobs")
    ->Args({2000, 1})
    ->Args({2000, 16})
    ->Args({2000, 64})
    ->Args({20000, 64})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
