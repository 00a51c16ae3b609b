#!/usr/bin/env bash
# Runs one Windows program under wine in a private 32-bit prefix.
# Usage: run-under-wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#
# CMake uses this as the cross-compiling emulator, so gtest_discover_tests
# and ctest run the test programs through it.  The prefix is made on first
# use (scripts/check-windows.sh makes a fresh one at the start of each run);
# concurrent callers wait for the one that makes it.  No display is needed.
set -euo pipefail

prefix=${1:?usage: run-under-wine.sh PREFIX PROGRAM [ARGUMENTS...]}
shift

export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# The prefix needs neither the .NET nor the HTML engine installers.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
    flock -u 9
    exec 9>&-
fi

exec wine "$@"
