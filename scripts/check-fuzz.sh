#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (fuzz preset, clang 14) and runs each one for
# a bounded time, starting from its checked-in seed corpus and the shared
# dictionary.  Any crash, sanitizer report or broken invariant fails the
# stage; the input that caused it is left in build/fuzz/artifacts/.
#
# Usage: scripts/check-fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#   SECONDS_PER_TARGET defaults to 20 (or $NIMBREL_FUZZ_SECONDS).
# The seeds are copied to a scratch corpus under build/fuzz/corpus/, which
# grows from run to run; the checked-in seeds stay as they are.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" check-fuzz

seconds=${1:-${NIMBREL_FUZZ_SECONDS:-20}}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_sysinfo fuzz_lookup fuzz_data_file_path)

require "base analysis" clang++ cmake ninja /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a
preset fuzz
cmake --build --preset fuzz -j "$jobs"

out=build/fuzz
mkdir -p "$out/artifacts"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
# Symbolised stack traces in the reports (llvm-14, from scripts/deps.sh analysis).
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

status=0
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/$target
  corpus=$out/corpus/$target
  [ -d "$seeds" ] || { echo "check-fuzz: no seed corpus $seeds"; exit 1; }
  mkdir -p "$corpus"
  cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  log=$out/$target.log
  echo "--- $target: ${seconds}s"
  if "$out/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -use_value_profile=1 \
       -dict=fuzz/nimbrel.dict -artifact_prefix="$out/artifacts/$target-" \
       -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  else
    status=1
    echo "check-fuzz: $target FAILED; last lines of $log:"
    tail -n 60 "$log"
  fi
done
exit $status
