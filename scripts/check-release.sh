#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release stage: makes the release artefacts twice and tests them the
# way users meet them.
#   1. Reproducibility: two clones of HEAD in two different folders, each
#      running scripts/package.sh, one after the other (so at two times,
#      the second under another time zone); every shipped binary and every
#      artefact must be byte for byte the same.  A difference names the
#      file and where it differs (diffoscope when installed, cmp otherwise).
#   2. The ABI guard on the release build (scripts/check-abi.sh).
#   3. lintian: no errors on the Debian packages.
#   4. The source tarball, unpacked into an empty folder with git out of
#      reach, configures, builds and passes ctest with the gcc preset.
#   5. The zip, unpacked into an empty folder: a host linked with its import
#      library, and nimbrel.exe if it ships, run from there under wine.
#   6. The Debian packages installed with dpkg -i: the tool, and C and C++
#      hosts built against the system install through pkg-config and
#      find_package, shared and static.  The packages are purged at the end,
#      whatever happened.
# Exits 77 (skipped) when a tool it needs is missing or it cannot run dpkg
# as root.
set -uo pipefail
. "$(dirname "$0")/lib/common.sh" release
root=$PWD
require release git cmake ninja g++ dpkg-deb dpkg-shlibdeps lintian zip unzip abidiff wine \
    i686-w64-mingw32-gcc-posix pkg-config
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "release: skipped, dpkg -i needs root"; exit 77; }
    sudo_cmd=(sudo -n)
fi

set -e
trap 'echo "release: FAILED at line $LINENO of scripts/check-release.sh"' ERR
work=$root/build/release-check
rm -rf "$work"
mkdir -p "$work"
commit=$(git rev-parse HEAD)
seconds() { date +%s; }
stage_start=$(seconds)

# --- 1. Two builds, compared ----------------------------------------------------
one=$work/one/nimbrel
two=$work/second/build-folder/nimbrel
for clone in "$one" "$two"; do
    git clone -q --shared --no-checkout "$root" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
done
t=$(seconds)
bash "$one/scripts/package.sh" >"$work/package-one.log" 2>&1 ||
    { cat "$work/package-one.log"; echo "release: package.sh failed"; exit 1; }
t_one=$(( $(seconds) - t ))
t=$(seconds)
(cd "$two" && umask 077 && TZ=Pacific/Chatham bash scripts/package.sh) >"$work/package-two.log" 2>&1 ||
    { cat "$work/package-two.log"; echo "release: package.sh (second build) failed"; exit 1; }
t_two=$(( $(seconds) - t ))
echo "release: built twice ($t_one s, $t_two s)"

# The shipped files: the artefacts, the files inside the package trees and
# the Windows install, and the unstripped libraries and tool.
shipped() {
    (cd "$1" && find build/packages build/release/deb build/release/stage-windows -type f
     find build/release/linux \( -name 'libnimbrel.so.*' -o -name 'libnimbrel.a' \
          -o -path '*/tools/nimbrel/nimbrel' \) -type f) | LC_ALL=C sort
}
shipped "$one" >"$work/files-one"
shipped "$two" >"$work/files-two"
different=0
if ! diff -u "$work/files-one" "$work/files-two"; then
    echo "release: the two builds shipped different sets of files"
    different=1
fi
while read -r f; do
    [ -f "$two/$f" ] || continue
    if ! cmp -s "$one/$f" "$two/$f"; then
        different=1
        echo "release: NOT REPRODUCIBLE: $f"
        cmp "$one/$f" "$two/$f" | head -n 1 || true
        if command -v diffoscope >/dev/null; then
            timeout 300 diffoscope --no-progress --text - "$one/$f" "$two/$f" 2>/dev/null |
                head -n 80 || true
        else
            cmp -l "$one/$f" "$two/$f" | head -n 20 || true
        fi
    fi
done <"$work/files-one"
[ $different -eq 0 ] || { echo "release: FAILED: the two builds differ"; exit 1; }
echo "release: reproducible: $(wc -l <"$work/files-one") files the same in both builds"
packages=$one/build/packages
(cd "$packages" && sha256sum --quiet -c SHA256SUMS)

# --- 2. ABI guard on the release build -------------------------------------------
bash scripts/check-abi.sh --lib "$one/build/release/linux/src/libnimbrel.so.$version" \
    --dll "$one/build/release/stage-windows/bin/Nimbrel.dll"

# --- 3. lintian ------------------------------------------------------------------
lintian --tag-display-limit 0 "$packages"/*.deb >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" || true
if grep -q '^E:' "$work/lintian.log"; then
    echo "release: FAILED: lintian reports errors"
    exit 1
fi
echo "release: lintian: no errors"

# --- 4. The source tarball, alone ------------------------------------------------
t=$(seconds)
tarball_dir=$work/tarball
mkdir -p "$tarball_dir" "$work/no-git"
printf '#!/bin/sh\necho "git is not available to the tarball build" >&2\nexit 127\n' \
    >"$work/no-git/git"
chmod +x "$work/no-git/git"
tar -xzf "$packages/nimbrel-$version.tar.gz" -C "$tarball_dir"
(
    cd "$tarball_dir/nimbrel-$version"
    export PATH=$work/no-git:$PATH GIT_CEILING_DIRECTORIES=$tarball_dir
    [ ! -e .git ]
    grep -qE '^[0-9]+$' scripts/source-date-epoch
    cmake --preset gcc >/dev/null
    cmake --build --preset gcc -j "$jobs" >"$work/tarball-build.log" 2>&1 ||
        { tail -n 50 "$work/tarball-build.log"; exit 1; }
    ctest --preset gcc -j "$jobs" >"$work/tarball-ctest.log" 2>&1 ||
        { tail -n 80 "$work/tarball-ctest.log"; exit 1; }
    tail -n 3 "$work/tarball-ctest.log"
) || { echo "release: FAILED: the source tarball does not build and pass its tests"; exit 1; }
t_tarball=$(( $(seconds) - t ))
echo "release: source tarball built and tested ($t_tarball s)"

# --- 5. The zip, under wine --------------------------------------------------------
t=$(seconds)
zip_dir=$work/zip
mkdir -p "$zip_dir"
unzip -q "$packages/nimbrel-$version-win32.zip" -d "$zip_dir"
unpacked=$zip_dir/nimbrel-$version-win32
for f in bin/Nimbrel.dll include/nimbrel.h LICENSE CHANGELOG.md README.md ABI.md; do
    [ -f "$unpacked/$f" ] || { echo "release: FAILED: the zip has no $f"; exit 1; }
done
ls "$unpacked"/lib/*.def "$unpacked"/lib/*.lib >/dev/null
# What ships runs without any MinGW runtime DLL: the zip's programs import
# Windows system DLLs and Nimbrel.dll only.
for f in "$unpacked"/bin/*.dll "$unpacked"/bin/*.exe; do
    [ -e "$f" ] || continue
    imports=$(i686-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
    if grep -viE '^(Nimbrel|KERNEL32|msvcrt|USER32|ADVAPI32|SHELL32|WS2_32|ntdll)\.dll$' <<<"$imports"; then
        echo "release: FAILED: ${f##*/} imports the DLLs above, which the zip does not hold"
        exit 1
    fi
done
i686-w64-mingw32-gcc-posix -std=c99 -Wall -Wextra -Werror -I"$unpacked/include" \
    "$one/examples/example_host.c" "$unpacked/lib/Nimbrel.lib" -o "$unpacked/bin/example_host.exe"
wine_prefix=$work/wineprefix
run_wine() { (cd "$unpacked/bin" && bash "$root/tests/win32/run-under-wine.sh" "$wine_prefix" "$@"); }
host_out=$(run_wine ./example_host.exe QB2169-ABCD) || true
if ! grep -q "^Nimbrel $version" <<<"$host_out" ||
   ! grep -q "^QB2169-ABCD: friendly name QB2169-ABCD, 1 camera(s), media path /live.sdp" <<<"$host_out" ||
   ! grep -q "^91 supported models: KM5475 " <<<"$host_out"; then
    echo "$host_out"
    echo "release: FAILED: the host linked with the zip's import library"
    exit 1
fi
echo "release: zip: host ran with the zip's Nimbrel.dll"
if [ -f "$unpacked/bin/nimbrel.exe" ]; then
    tool_out=$(run_wine ./nimbrel.exe version | tr -d '\r') || true
    if [ "$tool_out" != "$(printf 'nimbrel %s\nlibrary %s' "$version" "$version")" ]; then
        echo "$tool_out"
        echo "release: FAILED: nimbrel.exe from the zip"
        exit 1
    fi
    echo "release: zip: nimbrel.exe ran"
else
    echo "release: zip: no nimbrel.exe in this release"
fi
wineserver -k >/dev/null 2>&1 || true
t_zip=$(( $(seconds) - t ))

# --- 6. The Debian packages, installed ----------------------------------------------
t=$(seconds)
names=(nimbrel-tools libnimbrel-dev "libnimbrel${version%%.*}")
dpkg_retry() {

    for _ in $(seq 60); do
        if "${sudo_cmd[@]}" "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
        grep -q 'lock' "$work/dpkg.log" || { cat "$work/dpkg.log"; return 1; }
        sleep 5
    done
    cat "$work/dpkg.log"
    return 1
}
purge() { dpkg_retry dpkg --purge "${names[@]}" || true; }
exec 8>"$work/../release-check.lock"
flock 8
installed() { dpkg-query -W -f='${Status}\n' "${names[@]}" 2>/dev/null | grep -qv '^unknown\|not-installed'; }
if installed; then
    echo "release: purging Nimbrel packages left from an earlier run"
    purge
fi
trap purge EXIT
dpkg_retry dpkg -i "$packages"/*.deb
echo "release: installed $(cd "$packages" && echo *.deb)"

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
system_library=/usr/lib/$multiarch/libnimbrel.so.${version%%.*}
expected_report=$(printf 'version %s\nmodel KM5475-VS04 host yard-server video 1\nfamily KM5475-VS04 cameras 4 media /cgi-bin/video.jpg' "$version")
# check_host NAME PROGRAM EXPECTED_LIBRARY: the host names where its Nimbrel
# came from on its first line, then prints its report.
check_host() {
    local output first
    output=$(env -u LD_LIBRARY_PATH "$2")
    first=$(head -n 1 <<<"$output")
    if [ "$(realpath "${first#loaded from }")" != "$(realpath "$3")" ] ||
       [ "$(tail -n +2 <<<"$output")" != "$expected_report" ]; then
        echo "$output"
        echo "release: FAILED: $1 (expected Nimbrel from $3)"
        exit 1
    fi
    echo "release: $1: ok, Nimbrel from ${first#loaded from }"
}
no_shared_nimbrel() {
    if readelf -d "$1" | grep -q libnimbrel; then
        echo "release: FAILED: $1 depends on the shared library"
        exit 1
    fi
}
hosts=$work/hosts
mkdir -p "$hosts"
export PKG_CONFIG_PATH=""

tool_version=$(env -u LD_LIBRARY_PATH /usr/bin/nimbrel version)
[ "$tool_version" = "$(printf 'nimbrel %s\nlibrary %s' "$version" "$version")" ] ||
    { echo "$tool_version"; echo "release: FAILED: /usr/bin/nimbrel version"; exit 1; }
if readelf -d /usr/bin/nimbrel | grep -qE 'R(UN)?PATH'; then
    echo "release: FAILED: /usr/bin/nimbrel has a run path"; exit 1
fi
echo "release: /usr/bin/nimbrel: ok"

[ "$(pkg-config --modversion nimbrel)" = "$version" ]
# pkg-config's answers, split into the compiler's words.
read -ra cflags <<<"$(pkg-config --cflags nimbrel)"
read -ra shared_libs <<<"$(pkg-config --libs nimbrel)"
read -ra static_libs <<<"$(pkg-config --static --libs nimbrel | sed 's/-lnimbrel\b/-l:libnimbrel.a/')"
gcc -std=c99 -Wall -Wextra -Wpedantic -Wconversion -Werror "${cflags[@]}" \
    "$one/tests/package/consumer.c" -o "$hosts/c_shared" "${shared_libs[@]}" -ldl
check_host "C host, pkg-config, shared" "$hosts/c_shared" "$system_library"
gcc -std=c99 -Wall -Wextra -Wpedantic -Wconversion -Werror "${cflags[@]}" \
    "$one/tests/package/consumer.c" -o "$hosts/c_static" \
    "${static_libs[@]}" -ldl
check_host "C host, pkg-config, static" "$hosts/c_static" "$hosts/c_static"
no_shared_nimbrel "$hosts/c_static"

cmake -S "$one/tests/package/consumer_cxx" -B "$hosts/cxx" -G Ninja >/dev/null
[ "$(realpath "$(cat "$hosts/cxx/nimbrel_dir.txt")")" = "/usr/lib/$multiarch/cmake/Nimbrel" ] ||
    { echo "release: FAILED: find_package took $(cat "$hosts/cxx/nimbrel_dir.txt")"; exit 1; }
cmake --build "$hosts/cxx" >/dev/null
check_host "C++ host, find_package, Nimbrel::nimbrel" "$hosts/cxx/consumer_shared" "$system_library"
check_host "C++ host, find_package, Nimbrel::nimbrel_static" "$hosts/cxx/consumer_static" \
    "$hosts/cxx/consumer_static"
no_shared_nimbrel "$hosts/cxx/consumer_static"

trap - EXIT
purge
if installed || ls /usr/lib/"$multiarch"/libnimbrel* >/dev/null 2>&1; then
    echo "release: FAILED: the packages did not purge cleanly"
    exit 1
fi
t_deb=$(( $(seconds) - t ))
echo "release: packages purged"
echo "release: passed in $(( $(seconds) - stage_start )) s (builds $t_one + $t_two s, tarball $t_tarball s, zip $t_zip s, packages $t_deb s)"
