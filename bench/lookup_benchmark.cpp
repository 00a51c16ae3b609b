// Lookup cost at the front and the back of the catalogue, for a miss, and
// the cost of making and releasing the supported-model list.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "nimbrel.h"

namespace {

void BM_GetParamForServer(benchmark::State& state, const char* model) {
    ServerParamRecord params{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Nimbrel_GetParamForServer(model, &params));
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_GetParamForServer, first_row, "KM5475-ABCD");
BENCHMARK_CAPTURE(BM_GetParamForServer, last_row, "QB2168-ABCD");
BENCHMARK_CAPTURE(BM_GetParamForServer, special_prefix, "QB5075-1H-NWPA");
BENCHMARK_CAPTURE(BM_GetParamForServer, unknown, "ZZ9999-ABCD");

void BM_GetMappingFriendlyName(benchmark::State& state, const char* model) {
    char name[NIMBREL_FRIENDLY_NAME_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Nimbrel_GetMappingFriendlyName(model, name));
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_GetMappingFriendlyName, last_row, "QB2168-ABCD");
BENCHMARK_CAPTURE(BM_GetMappingFriendlyName, long_model,
                  "QB2168-ABCD-a-very-long-model-string-that-is-never-measured-whole");

void BM_ModelList(benchmark::State& state) {
    for (auto _ : state) {
        char** list = nullptr;
        std::int32_t count = 0;
        benchmark::DoNotOptimize(Nimbrel_EnumerateSupportingMode(&list, &count));
        Nimbrel_FreeFriendlyNameList(&list);
    }
}
BENCHMARK(BM_ModelList);

}  // namespace
