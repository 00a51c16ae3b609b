#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Static analysis, each part with its checked-in configuration:
#   clang-tidy    .clang-tidy, over the library (src/) and the fuzz targets
#                 (fuzz/) and the tool (tools/), with every header of theirs they include;
#   cppcheck      .cppcheck/suppressions.txt, over src/, fuzz/ and tools/;
#   clang-format  --dry-run --Werror with .clang-format, over every tracked
#                 C and C++ file;
#   spdx          scripts/spdx.sh: every tracked source, script and build file
#                 starts with its SPDX licence line;
#   commands      every scripts/... path that README.md and docs/*.md name
#                 exists (a folder: holds tracked files), and each that is
#                 a script (starts with #!) is executable in git (mode
#                 100755, which git archive keeps in the source tarball)
#                 and in the work tree.
# Any finding fails the stage.  The compile commands come from a configure
# (no build) of the static preset, in build/static.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" check-static
require "base tool analysis" clang-tidy cppcheck clang-format clang++ cmake ninja
status=0
preset static
database=$build/compile_commands.json

# The tracked sources under the given folders that this configuration
# compiles (Windows-only sources are not among them).
compiled_sources() {
  local f
  git ls-files -- "$@" | grep -E '\.(c|cpp)$' | while read -r f; do
    if grep -qF "\"file\": \"$PWD/$f\"" "$database"; then echo "$f"; fi
  done
}

echo "--- clang-tidy"
mapfile -t tidy_files < <(compiled_sources src fuzz tools)
tidy_log=$build/clang-tidy.log
if printf '%s\n' "${tidy_files[@]}" |
     xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet >"$tidy_log" 2>&1; then
  echo "clang-tidy: ${#tidy_files[@]} files clean"
else
  status=1
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$tidy_log" || true
  echo "check-static: clang-tidy FAILED"
fi

echo "--- cppcheck"
filters=()
for folder in src fuzz tools; do filters+=("--file-filter=$folder/*"); done
if cppcheck --project="$database" "${filters[@]}" --std=c++20 -j "$jobs" --quiet \
     --enable=warning,style,performance,portability,missingInclude \
     --suppressions-list=.cppcheck/suppressions.txt --error-exitcode=1 \
     --template='{file}:{line}: {severity} [{id}] {message}'; then
  echo "cppcheck: clean"
else
  status=1
  echo "check-static: cppcheck FAILED"
fi

echo "--- clang-format"
mapfile -t format_files < <(git ls-files -- '*.c' '*.cpp' '*.h' '*.hpp')
if clang-format --dry-run --Werror "${format_files[@]}"; then
  echo "clang-format: ${#format_files[@]} files formatted"
else
  status=1
  echo "check-static: clang-format FAILED (run clang-format -i on the files above)"
fi

echo "--- spdx"
if ! bash scripts/spdx.sh; then
  status=1
  echo "check-static: SPDX lines missing (scripts/spdx.sh --fix adds them)"
fi

echo "--- commands"
mapfile -t named < <(grep -ohE '(^|[^A-Za-z0-9_./-])scripts/[A-Za-z0-9_.-]*[A-Za-z0-9_]' \
                       README.md docs/*.md | sed 's|^[^s]*||' | LC_ALL=C sort -u)
bad=0
for f in "${named[@]}"; do
  if ! git ls-files --error-unmatch -- "$f" >/dev/null 2>&1; then
    echo "commands: the docs name $f, which is not a tracked file"
    bad=1
  elif [ -d "$f" ]; then
    continue  # a folder: tracked files under it are all it must have
  elif [ "$(head -c 2 "$f")" = '#!' ]; then
    mode=$(git ls-files -s -- "$f" | cut -d ' ' -f 1)
    if [ "$mode" != 100755 ] || [ ! -x "$f" ]; then
      echo "commands: $f is not executable (git mode $mode): git add --chmod=+x $f"
      bad=1
    fi
  fi
done
if [ $bad -eq 0 ]; then
  echo "commands: ${#named[@]} scripts/ paths named in the docs, each script executable"
else
  status=1
  echo "check-static: a command the docs name does not run as written"
fi

exit $status
