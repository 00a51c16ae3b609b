#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks in Release mode and runs them: each benchmark seven
# times, the runs of all benchmarks interleaved in random order so that a
# noisy spell of the machine falls on the library and its baselines
# alike; reported as median, mean and spread, then the table of median
# ratios to the floor and to the inih-based parser with each target's
# verdict.
# Extra arguments go to the benchmark program and win over the defaults,
# e.g. --benchmark_filter=parse/ or --nimbrel_require_targets (exit 1 when
# a target is missed).
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" bench
require base g++ cmake ninja
preset bench
cmake --build build/bench --target nimbrel_bench -j "$jobs" >/dev/null
./build/bench/bench/nimbrel_bench --benchmark_repetitions=7 --benchmark_min_time=0.2 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@"
