#!/usr/bin/env bash
# Builds the benchmarks in Release mode and runs them.  Extra arguments go
# to the benchmark program, e.g. --benchmark_filter=Parse.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh base >/dev/null
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BUILD_BENCHMARKS=ON \
      -DNIMBREL_BUILD_TESTS=OFF -DNIMBREL_BUILD_TOOLS=OFF >/dev/null
cmake --build build/bench --target nimbrel_bench >/dev/null
./build/bench/bench/nimbrel_bench "$@"
