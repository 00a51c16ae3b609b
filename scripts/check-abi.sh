#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The ABI guard: fails on any difference between a build's binary interface
# and the baseline in abi/.
#   libnimbrel.so  abidiff against abi/libnimbrel.so.4.abi (an abidw dump):
#                  a function added, removed or retyped, or a change to a
#                  record's size, a field's offset or type, fails;
#   Nimbrel.dll    its export table, read by tests/win32/pe/pe_exports, must
#                  be abi/Nimbrel.dll.exports line for line: the same
#                  decorated names at the same ordinals.
#
# Usage: scripts/check-abi.sh [--lib FILE] [--dll FILE] [--update]
# Without --lib/--dll it reads the library of the gcc and windows-i686
# preset builds, built up to date.  The library must carry its debug
# information (the presets build RelWithDebInfo).  --update rewrites the
# baseline instead: commit that on its own, saying why the interface changes.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" abi

lib="" dll="" update=0
while [ $# -gt 0 ]; do
    case $1 in
        --lib) lib=$(realpath "$2"); shift 2 ;;
        --dll) dll=$(realpath "$2"); shift 2 ;;
        --update) update=1; shift ;;
        *) echo "usage: scripts/check-abi.sh [--lib FILE] [--dll FILE] [--update]" >&2; exit 64 ;;
    esac
done

require "release base" abidw abidiff g++ cmake ninja

# The gcc preset's PE reader, built for this machine, reads either DLL.
preset gcc
cmake --build build/gcc --target nimbrel pe_exports -j "$jobs" >/dev/null
pe_exports=build/gcc/tests/win32/pe/pe_exports
lib=${lib:-$PWD/build/gcc/src/libnimbrel.so.$version}
[ -n "$dll" ] || { require windows i686-w64-mingw32-g++-posix; windows_dll; }

abi_options=(--headers-dir include --drop-private-types)
baseline_so=abi/libnimbrel.so.4.abi
baseline_dll=abi/Nimbrel.dll.exports

if [ $update -eq 1 ]; then
    abidw --no-corpus-path --no-comp-dir-path --no-show-locs --drop-undefined-syms \
          "${abi_options[@]}" "$lib" >"$baseline_so"
    "$pe_exports" "$dll" >"$baseline_dll"
    echo "abi: baseline rewritten from $lib and $dll"
    exit 0
fi

status=0
echo "abi: $lib against $baseline_so"
if report=$(abidiff "$baseline_so" "$lib" 2>&1); then
    echo "abi: libnimbrel.so: no change"
else
    status=1
    echo "$report"
    echo "abi: FAILED: the shared library's interface differs from the baseline"
fi

echo "abi: $dll against $baseline_dll"
if ! exports=$("$pe_exports" "$dll"); then
    echo "abi: FAILED: cannot read the export table of $dll"
    status=1
elif diff -u --label "baseline $baseline_dll" --label "exports of $dll" \
        "$baseline_dll" - <<<"$exports"; then
    echo "abi: Nimbrel.dll: the same names at the same ordinals"
else
    status=1
    echo "abi: FAILED: the DLL's export table differs from the baseline"
fi

[ $status -eq 0 ] || echo "abi: a deliberate change rewrites the baseline: scripts/check-abi.sh --update"
exit $status
