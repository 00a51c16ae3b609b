#!/usr/bin/env bash
# Cross-builds Nimbrel.dll, its import library and its tests for 32-bit
# Windows (preset windows-i686) and runs them: the test programs under wine
# in a fresh private prefix, with the ANSI code pages 1252 and 932, and the
# PE inspection of the DLL's export table, import table and version
# resource on this machine.
# Exits 77 (skipped) when the MinGW-w64 toolchain, wine or the locale
# sources are missing; scripts/deps.sh windows installs them.
set -uo pipefail
cd "$(dirname "$0")/.."

missing=()
for tool in i686-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix i686-w64-mingw32-windres \
            wine wineboot wineserver localedef cmake ninja; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ -x /usr/lib/wine/wine ] || missing+=("32-bit wine (wine32:i386)")
[ -e /usr/share/i18n/locales/ja_JP ] || missing+=("ja_JP locale sources (locales)")
[ -e /usr/src/googletest/CMakeLists.txt ] || missing+=("GoogleTest sources (libgtest-dev)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "windows: skipped, not installed: ${missing[*]} (scripts/deps.sh windows installs them)"
    exit 77
fi

set -e
build=$PWD/build/windows-i686
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6

cmake --preset windows-i686 >/dev/null

# A fresh 32-bit prefix for this run, initialised once; no display needed.
export WINEPREFIX=$build/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"
mkdir -p "$build"
echo "windows: initialising the wine prefix $WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w
# One wine server for the whole run (it ends by itself a minute after the
# last program), so each test program does not start its own.
wineserver -p 60
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

cmake --build --preset windows-i686 -j "$jobs"
ctest --preset windows-i686 -j "$jobs"
