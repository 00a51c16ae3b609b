#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds Nimbrel.dll, its import libraries, nimbrel.exe and the tests
# for 32-bit Windows and runs them: the test programs and the tool under
# wine in a fresh private prefix, with the ANSI code pages 1252 and 932, the
# MSVC-ABI host linked by lld-link against each import library, and the PE
# inspection of the DLL, the hosts and the tool on this machine.
# Exits 77 (skipped) when a tool is missing; scripts/deps.sh base tool
# windows installs them.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" windows
llvm=/usr/lib/llvm-14/bin
require "base tool windows" i686-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix \
    i686-w64-mingw32-windres wine wineboot wineserver localedef cmake ninja g++ python3 openssl \
    "$llvm/clang-cl" "$llvm/lld-link" "$llvm/llvm-dlltool" /usr/lib/wine/wine \
    /usr/share/i18n/locales/ja_JP /usr/src/googletest/CMakeLists.txt /usr/include/nlohmann/json.hpp

export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# A fresh 32-bit prefix in the build folder (the one the toolchain file's
# emulator uses), initialised once, and one wine server for the whole run
# (it ends by itself a minute after the last program), so each test
# program does not start its own.  No display needed.
fresh_prefix() {
    export WINEPREFIX=$1/wineprefix
    rm -rf "$WINEPREFIX"
    echo "windows: initialising the wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    wineserver -p 60
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
}

# The programs of the build machine that the Windows tests run (the PE
# reader and the tool's tests): the gcc preset's build, which the
# windows-i686 preset names.
preset gcc
cmake --build build/gcc -j "$jobs" --target pe_inspect_tests tool_tests nimbrel_cli

# One build serves the plain toolchain-file command and the preset: the
# command documented in the toolchain file configures a fresh folder as it
# stands, and the preset configures the same folder again.  The preset is
# that configuration with warnings as errors and nothing else, which
# changes no compiled object, so the build and the tests are those of the
# plain command too.
build=$PWD/build/windows-i686
rm -rf "$build"
echo "windows: cmake -S . -B build/windows-i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake"
cmake -S . -B build/windows-i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake >/dev/null
echo "windows: cmake --preset windows-i686"
cmake --preset windows-i686 >/dev/null
fresh_prefix "$build"
cmake --build --preset windows-i686 -j "$jobs"
ctest --preset windows-i686 -j "$jobs"
