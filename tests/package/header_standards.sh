#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The public header compiles alone under every language level it claims:
# C99 and C11 with the C compiler, C++98, C++03, C++11 and C++20 with the
# C++ compiler, at -Wall -Wextra -pedantic -Werror, and with clang-cl (the
# Visual C++ driver) as C and as C++ for 32-bit Windows.  Each level must
# also reject a layout check that does not hold, so a fallback of
# NIMBREL_STATIC_ASSERT that checks nothing fails here.
#
# Usage: header_standards.sh INCLUDE_DIR WORK_DIR C_COMPILER CXX_COMPILER [CLANG_CL]
set -uo pipefail
include=$1 work=$2 cc=$3 cxx=$4 clang_cl=${5:-}
mkdir -p "$work"
printf '#include "nimbrel.h"\n' >"$work/alone.c"
printf '#include "nimbrel.h"\nNIMBREL_STATIC_ASSERT(sizeof(SysInfoRecord) == 11207, wrong_size);\n' \
    >"$work/false_check.c"
cp "$work/alone.c" "$work/alone.cpp"
cp "$work/false_check.c" "$work/false_check.cpp"
failed=0
# try LABEL SUFFIX COMMAND...: the header alone must compile, the false
# check must not.
try() {
    local label=$1 suffix=$2
    shift 2
    if ! "$@" "$work/alone.$suffix" >"$work/log" 2>&1; then
        echo "header: FAILED: $label: the header alone does not compile"
        head -n 20 "$work/log"
        failed=1
    elif "$@" "$work/false_check.$suffix" >"$work/log" 2>&1; then
        echo "header: FAILED: $label: a false NIMBREL_STATIC_ASSERT compiles"
        failed=1
    else
        echo "header: $label: ok"
    fi
}
strict=(-Wall -Wextra -pedantic -Werror -fsyntax-only -I"$include")
for std in c99 c11; do try "$cc -std=$std" c "$cc" -std="$std" -x c "${strict[@]}"; done
for std in c++98 c++03 c++11 c++20; do
    try "$cxx -std=$std" cpp "$cxx" -std="$std" -x c++ "${strict[@]}"
done
if [ -n "$clang_cl" ]; then
    cl=("$clang_cl" --target=i686-pc-windows-msvc /nologo /W4 /WX -Wpedantic /Zs -I"$include")
    # "--" ends the options: a path under /work would read as /w.
    try "clang-cl as C" c "${cl[@]}" /TC --
    try "clang-cl as C++" cpp "${cl[@]}" /TP --
    try "clang-cl as C++17" cpp "${cl[@]}" /std:c++17 /TP --
else
    echo "header: clang-cl not found: the Visual C++ driver is not tried (scripts/deps.sh windows installs it)"
fi
exit $failed
