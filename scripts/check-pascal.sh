#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Object Pascal unit bindings/pascal/Nimbrel.pas with Free Pascal:
#   layout   its records' sizes and field offsets equal the header's, as
#            tests/support/layout_dump.c prints them;
#   results  every function called through the unit against the shared
#            library answers byte for byte what the C library answers:
#            tests/nimbrel_results.pas answers each line that
#            bindings/c-reference/nimbrel_results.c prints, in its form;
#   imports  read from the compiled unit with ppudump: elsewhere each
#            function is imported cdecl under its plain name; with
#            NIMBREL_WIN32 defined (the 32-bit Windows declarations,
#            compiled here only, as Debian's Free Pascal has no Windows
#            target) each is imported stdcall from Nimbrel.dll under the
#            decorated name its arguments give, and these names are
#            Nimbrel.dll's exports at ordinals 1 to 9, read with
#            tests/win32/pe's pe_exports.
# The C side comes from the gcc preset's build and the windows-i686
# preset's DLL; the outputs go to build/pascal.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" pascal
require "pascal windows" fpc ppudump gcc g++ cmake ninja awk i686-w64-mingw32-g++-posix

native=build/gcc
out=build/pascal/out
tests=bindings/pascal/tests
rm -rf "$out"
mkdir -p "$out/linux" "$out/win32"
failures=0
fail() { echo "pascal: FAILED: $*"; failures=$((failures + 1)); }

echo "pascal: building the library, layout_dump, pe_exports and the DLL in $native and build/windows-i686"
preset gcc
cmake --build "$native" -j "$jobs" --target nimbrel nimbrel_layout_dump pe_exports >/dev/null
windows_dll
c_reference "$out/c" "$PWD/$native/src/libnimbrel.so.$major" "$dll"

# The unit and its test programs, warnings as errors; each variant of the
# unit into a folder of its own.
fpc_flags=(-vw -Sew -Fubindings/pascal -Fl"$native/src")
# compile LOG ARGS...: fpc ARGS, its output kept in LOG and shown on failure.
compile() { logged "$1" "fpc ${*:2}" fpc "${fpc_flags[@]}" "${@:2}"; }
echo "pascal: compiling the unit, layout_dump.pas and nimbrel_results.pas"
compile "$out/linux/fpc.log" -vu -FU"$out/linux" bindings/pascal/Nimbrel.pas
compile "$out/win32/fpc.log" -vu -dNIMBREL_WIN32 -FU"$out/win32" bindings/pascal/Nimbrel.pas
for program in layout_dump nimbrel_results; do
    compile "$out/linux/fpc-$program.log" -FU"$out/linux" -FE"$out/linux" "$tests/$program.pas"
done

export LD_LIBRARY_PATH=$PWD/$native/src${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

echo "--- layout"
"$out/linux/layout_dump" >"$out/layout.pas.txt"
if diff -u "$out/c/layout.txt" "$out/layout.pas.txt"; then
    echo "pascal: layout: $(grep -c . "$out/c/layout.txt") lines equal"
else
    fail "layout differs from the header's (- C, + Pascal)"
fi

echo "--- results"
# The texts c_reference ran nimbrel_results.c on, in its order.
texts=(examples/devices/*.txt bindings/c-reference/devices/*.txt)
"$out/linux/nimbrel_results" "$out/c/results.txt" "${texts[@]}" >"$out/results.pas.txt"
if cmp -s "$out/c/results.txt" "$out/results.pas.txt"; then
    echo "pascal: results: $(wc -l <"$out/c/results.txt") lines equal (${#texts[@]} texts, every listed model)"
else
    diff -u "$out/c/results.txt" "$out/results.pas.txt" | head -40 | cut -c1-240 || true
    fail "results differ from the C library's (- C, + Pascal)"
fi

# ppudump's dumps of a compiled unit and of the units its declarations
# refer to (their .ppu files as the compile log names them), through
# ppu_imports.awk: one line per imported function.
imports() { # FOLDER
    local folder=$1 log=$1/fpc.log unit path dumps=()
    ppudump -VA "$folder/Nimbrel.ppu" >"$folder/Nimbrel.dump"
    while read -r unit; do
        path=$(grep -i "^($unit) *PPU Name: " "$log" | head -n 1 | sed 's/.*PPU Name: //')
        [ -n "$path" ] || { echo "pascal: no .ppu of unit $unit in $log"; exit 1; }
        ppudump -VID "$path" >"$folder/$unit.dump"
        dumps+=("$folder/$unit.dump")
    done < <(sed -n 's/^DerefMap\[[0-9]*\] = //p' "$folder/Nimbrel.dump")
    awk -f "$tests/ppu_imports.awk" "${dumps[@]}" "$folder/Nimbrel.dump"
}

echo "--- imports"
imports "$out/linux" >"$out/imports.linux.txt"
imports "$out/win32" >"$out/imports.win32.txt"
cat "$out/imports.win32.txt"

# Elsewhere: cdecl, from libnimbrel, under the plain names, 32-bit results.
awk '$2 != "CDecl" || $3 != "libnimbrel.so" || $4 != $1 || $6 != "s32bit" {
         print "pascal: not cdecl from libnimbrel.so under its name: " $0; bad = 1 }
     END { exit bad || NR != 9 }' "$out/imports.linux.txt" ||
    fail "the unit's declarations for other platforms (9 expected)"

# 32-bit Windows: stdcall, each name decorated with the argument bytes its
# declaration gives.  Compiling for Linux adds that target's "lib" prefix
# to the library name; on 32-bit Windows the prefix is empty.
awk -v library="lib$(basename "$dll")" '$2 != "StdCall" || $3 != library || $4 != ("_" $1 "@" $5) || $6 != "s32bit" {
         print "pascal: not stdcall from " library " as _NAME@ARGUMENT-BYTES: " $0; bad = 1 }
     END { exit bad || NR != 9 }' "$out/imports.win32.txt" ||
    fail "the unit's 32-bit Windows declarations (9 expected)"

awk '{ print NR, $4 }' "$out/imports.win32.txt" >"$out/exports.pas.txt"
if diff -u "$out/c/exports.txt" "$out/exports.pas.txt"; then
    echo "pascal: Windows imports equal $(basename "$dll")'s exports, ordinals 1 to 9"
else
    fail "the 32-bit Windows imports, in declaration order, differ from $dll's exports (- DLL, + unit)"
fi

[ $failures -eq 0 ] || exit 1
echo "pascal: all checks passed"
