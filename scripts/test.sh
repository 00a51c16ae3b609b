#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every test: the suite with g++ and with clang, and each
# further check below.  Each stage is a script of its own; a stage that
# cannot run here exits 77 and is reported as skipped, which counts as a
# failure when CI=true.  Each stage's time is printed after it
# (docs/testing.md lists the stages, what each proves and its time).
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh || { echo "test: installing dependencies failed"; exit 1; }

stages=(
  "build-gcc:scripts/check-build.sh gcc"
  "build-clang:scripts/check-build.sh clang"
  "windows:scripts/check-windows.sh"
  "pascal:scripts/check-pascal.sh"
  "bindings:scripts/check-bindings.sh"
  "sanitizers:scripts/check-sanitizers.sh"
  "fuzz:scripts/check-fuzz.sh"
  "static-analysis:scripts/check-static.sh"
  "coverage:scripts/check-coverage.sh"
  "abi:scripts/check-abi.sh"
  "release:scripts/check-release.sh"
)

passed=0 failed=0 skipped=0 failures=()
for entry in "${stages[@]}"; do
  name=${entry%%:*}
  command=${entry#*:}
  echo "=== stage ${name}: ${command}"
  start=$SECONDS
  bash ${command}
  rc=$?
  echo "=== stage ${name}: $((SECONDS - start)) s"
  if [ $rc -eq 0 ]; then
    passed=$((passed + 1))
  elif [ $rc -eq 77 ]; then
    echo "=== stage ${name} SKIPPED"
    if [ "${CI:-}" = "true" ]; then
      failed=$((failed + 1)) failures+=("${name} (skipped in CI)")
    else
      skipped=$((skipped + 1))
    fi
  else
    echo "=== stage ${name} FAILED (exit ${rc})"
    failed=$((failed + 1)) failures+=("${name}")
  fi
done

[ ${#failures[@]} -eq 0 ] || printf 'failed stage: %s\n' "${failures[@]}"
echo "stages: ${passed} passed, ${failed} failed, ${skipped} skipped"
[ $failed -eq 0 ]
