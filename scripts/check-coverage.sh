#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Line and branch coverage of src/ by the library's test suite: one g++
# build with --coverage at -O0 (so each line counts as written; the
# coverage preset, in build/coverage-build), the suite run once, and
# gcovr's reports in build/coverage/:
#   index.html      line and branch report, one page per source file
#   summary.txt     lines per file, with the lines no test runs
#   branches.txt    branches per file
#   uncovered.txt   every line of src/ that no test runs, with its text
# The report informs; it sets no threshold, so the stage fails only when the
# build or a test fails.  The tool, benchmarks, examples and package tests
# are left out: what is measured is what the library's own tests reach.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" check-coverage
require "base analysis" gcovr g++ cmake ninja /usr/include/gtest/gtest.h

cmake --preset coverage >/dev/null
build=build/coverage-build
out=build/coverage
# Counts from an earlier run would add up (and a rebuilt object's old counts
# do not fit it), nor should the test listing the build runs count: start
# from none, before and after the build.
find "$build" -name '*.gcda' -delete 2>/dev/null || true
cmake --build "$build" -j "$jobs"
find "$build" -name '*.gcda' -delete
logged "$build/ctest.log" "the library's tests" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error
tail -n 3 "$build/ctest.log"

rm -rf "$out"
mkdir -p "$out"
# The counts are searched for in the build folder only: from the top, gcovr
# would follow the Windows build's wine prefix (its drive Z: is /) into
# every other build on the machine.
gcovr_common=(--root . --filter 'src/' --object-directory "$build"
              --exclude-directories "$build/CMakeFiles"
              --exclude-unreachable-branches --exclude-throw-branches)
gcovr "${gcovr_common[@]}" --json "$out/coverage.json" \
  --html-details "$out/index.html" --html-title "Nimbrel: coverage of src/ by the tests" \
  --txt "$out/summary.txt" "$build"
gcovr --add-tracefile "$out/coverage.json" --branches --txt "$out/branches.txt"

# Every line no test runs, as file:line: text.
python3 - "$out/coverage.json" >"$out/uncovered.txt" <<'EOF'
import json
import sys

with open(sys.argv[1]) as report:
    files = json.load(report)["files"]
for entry in sorted(files, key=lambda f: f["file"]):
    with open(entry["file"], encoding="utf-8", errors="replace") as source:
        text = source.read().splitlines()
    for line in entry["lines"]:
        if line["count"] == 0 and not line.get("gcovr/noncode", False):
            number = line["line_number"]
            print(f"{entry['file']}:{number}: {text[number - 1].strip()}")
EOF

echo "--- coverage of src/ (lines; report in $out/index.html)"
cat "$out/summary.txt"
echo "--- branches not taken (report in $out/branches.txt)"
awk '$4 != "100%" && $2 != "0" && $1 ~ /^src\//' "$out/branches.txt"
tail -n 2 "$out/branches.txt" | head -n 1
echo "--- lines no test runs ($out/uncovered.txt)"
if [ -s "$out/uncovered.txt" ]; then cat "$out/uncovered.txt"; else echo "(none)"; fi
