// SPDX-License-Identifier: MIT
// The catalogue lookups beside their floor: a model found in an early row,
// one in a late row, a special-prefix model, a miss, the friendly name,
// and the model list with its release.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "baselines.hpp"
#include "bench_texts.hpp"
#include "nimbrel.h"

namespace nimbrel::bench {

namespace {

void ParamsNimbrel(benchmark::State& state, const char* model) {
    ServerParamRecord params{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Nimbrel_GetParamForServer(model, &params));
        benchmark::ClobberMemory();
    }
}

void ParamsByNameNimbrel(benchmark::State& state, const char* name) {
    ServerParamRecord params{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Nimbrel_GetParamForServerByFriendlyName(name, &params));
        benchmark::ClobberMemory();
    }
}

void FriendlyNameNimbrel(benchmark::State& state, const char* model) {
    char name[NIMBREL_FRIENDLY_NAME_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Nimbrel_GetMappingFriendlyName(model, name));
        benchmark::ClobberMemory();
    }
}

void LookupFloor(benchmark::State& state, const char* model) {
    ServerParamRecord params{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorLookup(model, params));
        benchmark::ClobberMemory();
    }
}

void ModelListNimbrel(benchmark::State& state) {
    for (auto _ : state) {
        char** list = nullptr;
        std::int32_t count = 0;
        benchmark::DoNotOptimize(Nimbrel_EnumerateSupportingMode(&list, &count));
        Nimbrel_FreeFriendlyNameList(&list);
        benchmark::ClobberMemory();
    }
}

void ModelListFloor(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorModelList());
        benchmark::ClobberMemory();
    }
}

// Each lookup group: the library's call and the floor, on one model.
struct LookupGroup {
    const char* group;
    void (*nimbrel)(benchmark::State&, const char*);
    const char* model;
};

constexpr LookupGroup kLookupGroups[] = {
    {"lookup/params_early_row", ParamsNimbrel, kEarlyRowModel},
    {"lookup/params_late_row", ParamsNimbrel, kLateRowModel},
    {"lookup/params_special_prefix", ParamsNimbrel, kSpecialModel},
    {"lookup/params_miss", ParamsNimbrel, kUnknownModel},
    {"lookup/params_by_friendly_name", ParamsByNameNimbrel, kLateRowModel},
    {"lookup/friendly_name", FriendlyNameNimbrel, kLateRowModel},
};

// Registered before main runs, like the BENCHMARK macros.
const bool kRegistered = [] {
    const auto add = [](const std::string& name, auto function, const char* argument) {
        benchmark::RegisterBenchmark(name.c_str(), [function, argument](benchmark::State& state) {
            function(state, argument);
        });
    };
    for (const LookupGroup& g : kLookupGroups) {
        add(std::string(g.group) + "/nimbrel", g.nimbrel, g.model);
        add(std::string(g.group) + "/floor", LookupFloor, g.model);
    }
    benchmark::RegisterBenchmark("lookup/model_list/nimbrel", ModelListNimbrel);
    benchmark::RegisterBenchmark("lookup/model_list/floor", ModelListFloor);
    return true;
}();

}  // namespace

}  // namespace nimbrel::bench
