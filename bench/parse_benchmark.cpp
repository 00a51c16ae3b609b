// Parser throughput: the example device texts, a text at the line-length
// limit on every line, and a large text of many short lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "nimbrel.h"

namespace {

std::string ReadExample(const char* name) {
    std::ifstream in(std::string(NIMBREL_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ParseText(benchmark::State& state, const std::string& text) {
    auto record = std::make_unique<SysInfoRecord>();
    for (auto _ : state) {
        std::memset(record.get(), 0, sizeof(SysInfoRecord));
        benchmark::DoNotOptimize(Nimbrel_ParseSysInfo(text.c_str(), record.get()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_ParseExample(benchmark::State& state, const char* name) {
    const std::string text = ReadExample(name);
    if (text.empty()) {
        state.SkipWithError("example text not found");
        return;
    }
    ParseText(state, text);
}
BENCHMARK_CAPTURE(BM_ParseExample, camera, "camera.txt");
BENCHMARK_CAPTURE(BM_ParseExample, video_server, "video-server.txt");
BENCHMARK_CAPTURE(BM_ParseExample, speed_dome, "speed-dome.txt");

// Every line as long as a usable line may be, half of them one too long.
void BM_ParseLongLines(benchmark::State& state) {
    std::ostringstream text;
    text << "Model=KM5475\n";
    for (int i = 0; i < 64; ++i) {
        const std::size_t width = (i % 2 == 0) ? 298 : 299;
        std::string line = "RTSPAccessName=";
        line.resize(width, 'a');
        text << line << '\n';
    }
    ParseText(state, text.str());
}
BENCHMARK(BM_ParseLongLines);

// A large text of short lines, most of them per-channel keys.
void BM_ParseManyLines(benchmark::State& state) {
    std::ostringstream text;
    text << "Model=KM5475\r\n";
    for (int i = 0; i < state.range(0); ++i) {
        text << "Location"
             << "0123456789ABCDEF"[i % 16] << "=Camera " << i << "\r\n";
        text << "VideoCodec=JPEG, H263 ,MP4V\r\n";
    }
    ParseText(state, text.str());
}
BENCHMARK(BM_ParseManyLines)->Arg(64)->Arg(4096);

}  // namespace
