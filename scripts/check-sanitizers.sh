#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the test suite under the sanitizers:
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer, the whole suite;
#         no recovery, so the first report fails the test that made it.
#   tsan  ThreadSanitizer, the concurrency suites (tests named Concurrency*).
# Both presets use g++: its sanitizer runtimes are linked into the shared
# library too, which the library's -Wl,--no-undefined link needs (clang
# leaves the runtime symbols of a shared library undefined).
#
# Usage: scripts/check-sanitizers.sh [asan] [tsan]   (default: both)
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" check-sanitizers
require "base tool" g++ cmake ninja /usr/include/gtest/gtest.h /usr/include/nlohmann/json.hpp

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(asan tsan)

# ThreadSanitizer of this toolchain cannot map its shadow memory under the
# high address-space randomisation of some newer kernels; without
# randomisation it always can.
no_aslr=()
if command -v setarch >/dev/null && setarch "$(uname -m)" -R true 2>/dev/null; then
  no_aslr=(setarch "$(uname -m)" -R)
fi

for stage in "${stages[@]}"; do
  case $stage in
    asan|tsan) ;;
    *) echo "check-sanitizers: unknown stage $stage (asan, tsan)"; exit 2 ;;
  esac
  echo "--- $stage: configure and build"
  preset "$stage"
  cmake --build --preset "$stage" -j "$jobs"
  echo "--- $stage: test"
  # The test presets carry the sanitizer options and, for tsan, the
  # Concurrency filter.
  if [ "$stage" = tsan ]; then
    "${no_aslr[@]}" ctest --preset tsan -j "$jobs" --no-tests=error
  else
    ctest --preset asan -j "$jobs" --no-tests=error
  fi
done
