#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release stage: makes the release artefacts twice and tests them the
# way users meet them.  Each section below says what it holds them to:
#   1. Reproducibility: two builds of HEAD, byte for byte the same.
#   2. The ABI guard on the release build (scripts/check-abi.sh).
#   3. lintian --pedantic on the binary and the source package.
#   4. The source tarball, built and tested alone.
#   5. The zip: its links, its DLL's debug file, its hosts, tool and CMake
#      package under wine.
#   6. Python: the manylinux wheel installed and tested, the win32 wheel.
#   7. NuGet: the package restored, the README's example run under mono.
#   8. The Debian packages installed with dpkg -i: the tool and its
#      schemas, C and C++ hosts built against the system install through
#      pkg-config and find_package, shared and static, and a consumer
#      Debian package built against them without a dpkg-shlibdeps warning.
#      The packages are purged at the end, whatever happened.
# Exits 77 (skipped) when a tool it needs is missing or it cannot run dpkg
# as root.
set -uo pipefail
. "$(dirname "$0")/lib/common.sh" release
root=$PWD
# The model count as the public header states it (a static_assert ties it to the table).
models=$(sed -n 's/^#define NIMBREL_MODEL_COUNT \([0-9]*\).*/\1/p' include/nimbrel.h)
# With the packaging tools of each ecosystem and Debian's Python modules.
require release git cmake ninja g++ dpkg-deb dpkg-shlibdeps lintian zip unzip abidiff wine \
    i686-w64-mingw32-gcc-posix pkg-config dpkg-buildpackage dh nuget mcs mono gdb /usr/bin/python3 \
    python3:build python3:wheel python3:venv python3:pip python3:pytest
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "release: skipped, dpkg -i needs root"; exit 77; }
    sudo_cmd=(sudo -n)
fi

set -e
trap 'echo "release: FAILED at line $LINENO of scripts/check-release.sh"' ERR
# fail WHAT [OUTPUT]: shows what a program printed, then fails the stage.
fail() { [ $# -lt 2 ] || echo "$2"; echo "release: FAILED: $1"; exit 1; }
work=$root/build/release-check
rm -rf "$work"
mkdir -p "$work"
commit=$(git rev-parse HEAD)
# lap NAME: the seconds since the last lap, for the closing line.
laps=() lap_start=$SECONDS
lap() { laps+=("$1 $((SECONDS - lap_start)) s"); lap_start=$SECONDS; }

# --- 1. Two builds, compared ----------------------------------------------------
# Two clones of HEAD in two different folders each run scripts/package.sh,
# one after the other (so at two times), the second under another time
# zone and umask.  Every shipped binary and every artefact must be byte for
# byte the same; a difference names the file and where it differs.
one=$work/one/nimbrel
two=$work/second/build-folder/nimbrel
for clone in "$one" "$two"; do
    git clone -q --shared --no-checkout "$root" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
done
logged "$work/package-one.log" "package.sh" bash "$one/scripts/package.sh"
lap "build one"
(umask 077 && logged "$work/package-two.log" "package.sh (second build)" \
     env -C "$two" TZ=Pacific/Chatham bash scripts/package.sh) || exit 1
lap "build two"
echo "release: built twice: ${laps[0]}, ${laps[1]}"

# The shipped files: the artefacts, the files inside the package trees and
# the Windows install, and the unstripped libraries and tool.
debian_tree=build/release/debian/nimbrel-$version
debian_build=$debian_tree/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
shipped() {
    (cd "$1" && find build/packages build/release/stage-windows build/release/dotnet -type f
     for p in "$debian_tree"/debian/*/DEBIAN; do find "${p%/DEBIAN}" -type f; done
     find "$debian_build" \( -name 'libnimbrel.so.*' -o -name 'libnimbrel.a' \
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
    [ -f "$two/$f" ] && ! cmp -s "$one/$f" "$two/$f" || continue
    different=1
    echo "release: NOT REPRODUCIBLE: $f"
    cmp "$one/$f" "$two/$f" | head -n 1 || true
    if command -v diffoscope >/dev/null; then
        timeout 300 diffoscope --no-progress --text - "$one/$f" "$two/$f" 2>/dev/null | head -n 80 || true
    else
        cmp -l "$one/$f" "$two/$f" | head -n 20 || true
    fi
done <"$work/files-one"
[ $different -eq 0 ] || fail "the two builds differ"
echo "release: reproducible: $(wc -l <"$work/files-one") files the same in both builds"
packages=$one/build/packages
(cd "$packages" && sha256sum --quiet -c SHA256SUMS)

# --- 2. ABI guard on the release build -------------------------------------------
bash scripts/check-abi.sh --lib "$one/$debian_build/src/libnimbrel.so.$version" \
    --dll "$one/build/release/stage-windows/bin/Nimbrel.dll"

# --- 3. lintian ------------------------------------------------------------------
# No error and no warning but initial-upload-closes-no-bugs: a first
# release closes no bug report.
lintian --pedantic --tag-display-limit 0 "$one"/build/release/debian/*.changes \
    "$packages"/*.dsc >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" || true
if grep -E '^[EW]: ' "$work/lintian.log" | grep -qv ' initial-upload-closes-no-bugs\b'; then
    fail "lintian reports the errors or warnings above"
fi
echo "release: lintian --pedantic: no errors, no warnings but initial-upload-closes-no-bugs"

# --- 4. The source tarball, alone ------------------------------------------------
# Unpacked into an empty folder with git out of reach, it has the run bits
# of its scripts, configures, builds and passes ctest with the gcc preset.
lap "reproducibility, ABI, lintian"
tarball_dir=$work/tarball
tarball_tree=$tarball_dir/nimbrel-$version
mkdir -p "$tarball_dir" "$work/no-git"
printf '#!/bin/sh\necho "git is not available to the tarball build" >&2\nexit 127\n' \
    >"$work/no-git/git"
chmod +x "$work/no-git/git"
tar -xzf "$packages/nimbrel-$version.tar.gz" -C "$tarball_dir"
[ ! -e "$tarball_tree/.git" ] || fail "the source tarball holds .git"
grep -qE '^[0-9]+$' "$tarball_tree/scripts/source-date-epoch" ||
    fail "the source tarball's scripts/source-date-epoch holds no SOURCE_DATE_EPOCH"
for f in "$tarball_tree"/scripts/* "$tarball_tree"/scripts/release/* "$tarball_tree"/debian/rules; do
    [ -f "$f" ] && [ "$(head -c 2 "$f")" = '#!' ] || continue
    [ -x "$f" ] || fail "the tarball's ${f#"$tarball_tree"/} is not executable"
done
in_tarball() { env -C "$tarball_tree" PATH="$work/no-git:$PATH" GIT_CEILING_DIRECTORIES="$tarball_dir" "$@"; }
logged "$work/tarball-configure.log" "configuring the source tarball" in_tarball cmake --preset gcc
# With the PE reader, which reads the win32 wheel's DLL below.
logged "$work/tarball-build.log" "building the source tarball" \
    in_tarball cmake --build --preset gcc -j "$jobs" --target all pe_exports
logged "$work/tarball-ctest.log" "the source tarball's tests" in_tarball ctest --preset gcc -j "$jobs"
tail -n 3 "$work/tarball-ctest.log"
lap tarball
echo "release: source tarball built and tested (${laps[-1]#* })"

# --- 5. The zip, under wine --------------------------------------------------------
unzip -q "$packages/nimbrel-$version-win32.zip" -d "$work/zip"
unpacked=$work/zip/nimbrel-$version-win32
for f in bin/Nimbrel.dll include/nimbrel.h LICENSE CHANGELOG.md README.md ABI.md 'lib/*.def' 'lib/*.lib' \
         lib/libnimbrel_static.a 'docs/*.schema.json'; do
    first=("$unpacked"/$f)  # the first file a pattern names
    [ -f "${first[0]}" ] || fail "the zip has no $f"
done
# Its Markdown links resolve inside it: package.sh checked this zip so.
# The DLL's debug information is in bin/Nimbrel.dll.debug, which the DLL
# names in .gnu_debuglink (the name, NULs to a multiple of four bytes, then
# the file's CRC-32, little-endian), so gdb takes that file.
dll=$unpacked/bin/Nimbrel.dll
# (objcopy reports a missing section, but exits 0.)
i686-w64-mingw32-objcopy --dump-section .gnu_debuglink="$work/debuglink" "$dll" "$work/debuglink.dll"
[ -s "$work/debuglink" ] || fail "Nimbrel.dll has no .gnu_debuglink"
link_name=$(head -c -4 "$work/debuglink" | tr -d '\0')
link_crc=$(tail -c 4 "$work/debuglink" | od -An -tx4 --endian=little | tr -d ' ')
debug_crc=$(/usr/bin/python3 -c 'import sys, zlib; print("%08x" % zlib.crc32(sys.stdin.buffer.read()))' <"$dll.debug")
[ "$link_name" = Nimbrel.dll.debug ] && [ "$link_crc" = "$debug_crc" ] ||
    fail "the DLL names $link_name with CRC $link_crc; Nimbrel.dll.debug has $debug_crc"
i686-w64-mingw32-objdump -h "$dll.debug" | grep -q ' \.debug_info ' || fail "Nimbrel.dll.debug holds no .debug_info"
if i686-w64-mingw32-objdump -h "$dll" | grep -q '\.debug_'; then
    fail "Nimbrel.dll carries debug sections"
fi
# gdb takes the source lines from the debug file beside the DLL, and has
# none for the DLL alone.
gdb_line() { (cd "$1" && gdb -nx -batch -ex 'info line Nimbrel_ParseSysInfo@8' ./Nimbrel.dll 2>&1); }
mkdir -p "$work/dll-alone"
cp "$dll" "$work/dll-alone/"
if ! gdb_line "$unpacked/bin" | grep -q 'src/interface/sysinfo_exports.cpp" starts at address' ||
   ! gdb_line "$work/dll-alone" | grep -q 'No line number information'; then
    gdb_line "$unpacked/bin"
    fail "gdb does not take Nimbrel.dll's lines from Nimbrel.dll.debug"
fi
echo "release: zip: links resolve, gdb reads Nimbrel.dll's lines from Nimbrel.dll.debug"
# What ships runs without any MinGW runtime DLL: the zip's programs import
# Windows system DLLs and Nimbrel.dll only.
for f in "$unpacked"/bin/*.dll "$unpacked"/bin/*.exe; do
    [ -e "$f" ] || continue
    imports=$(i686-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
    if grep -viE '^(Nimbrel|KERNEL32|msvcrt|USER32|ADVAPI32|SHELL32|WS2_32|ntdll|WINHTTP|CRYPT32)\.dll$' <<<"$imports"; then
        fail "${f##*/} imports the DLLs above, which the zip does not hold"
    fi
done
i686-w64-mingw32-gcc-posix -std=c99 -Wall -Wextra -Werror -I"$unpacked/include" \
    "$one/examples/example_host.c" "$unpacked/lib/Nimbrel.lib" -o "$unpacked/bin/example_host.exe"
wine_prefix=$work/wineprefix
# run_wine FOLDER PROGRAM [ARGUMENTS...]: PROGRAM, run in FOLDER under wine.
run_wine() { (cd "$1" && bash "$root/tests/win32/run-under-wine.sh" "$wine_prefix" "${@:2}"); }
# host_ran OUTPUT: the example host's version and QB2169-ABCD lines are there.
host_ran() {
    grep -q "^Nimbrel $version" <<<"$1" &&
        grep -q "^QB2169-ABCD: friendly name QB2169-ABCD, 1 camera(s), media path /live.sdp" <<<"$1"
}
host_out=$(run_wine "$unpacked/bin" ./example_host.exe QB2169-ABCD) || true
if ! host_ran "$host_out" || ! grep -q "^$models supported models: KM5475 " <<<"$host_out"; then
    fail "the host linked with the zip's import library" "$host_out"
fi
echo "release: zip: host ran with the zip's Nimbrel.dll"
if [ -f "$unpacked/bin/nimbrel.exe" ]; then
    tool_out=$(run_wine "$unpacked/bin" ./nimbrel.exe version | tr -d '\r') || true
    if [ "$tool_out" != "$(printf 'nimbrel %s\nlibrary %s' "$version" "$version")" ]; then
        fail "nimbrel.exe from the zip" "$tool_out"
    fi
    echo "release: zip: nimbrel.exe ran"
else
    echo "release: zip: no nimbrel.exe in this release"
fi
# The zip's CMake package, as a MinGW host project takes it.
zip_consumer=$work/zip-consumer
logged "$work/zip-consumer.log" "configuring against the zip's CMake package" \
    cmake -S "$one/tests/win32/zip_consumer" -B "$zip_consumer" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$one/cmake/toolchains/i686-w64-mingw32.cmake" \
    -DNimbrel_DIR="$unpacked/lib/cmake/Nimbrel" -DNIMBREL_EXAMPLE_HOST="$one/examples/example_host.c"
[ "$(realpath "$(cat "$zip_consumer/nimbrel_dir.txt")")" = "$(realpath "$unpacked/lib/cmake/Nimbrel")" ] ||
    fail "the MinGW host project took Nimbrel from $(cat "$zip_consumer/nimbrel_dir.txt")"
logged "$work/zip-consumer-build.log" "building against the zip's CMake package" cmake --build "$zip_consumer"
cp "$dll" "$zip_consumer/bin/"
if i686-w64-mingw32-objdump -p "$zip_consumer/bin/host_static.exe" | grep -qi 'DLL Name: Nimbrel.dll'; then
    fail "host_static.exe imports Nimbrel.dll"
fi
for host in host_dll host_static; do
    host_out=$(run_wine "$zip_consumer/bin" "./$host.exe" QB2169-ABCD) || true
    host_ran "$host_out" || fail "$host.exe built through the zip's CMake package" "$host_out"
done
echo "release: zip: CMake package: hosts built with Nimbrel::nimbrel and Nimbrel::nimbrel_static ran"
# A Visual Studio host (clang-cl, configured only: there is no Windows SDK
# here) gets Nimbrel.lib as the import library of every configuration.
vs_consumer=$work/zip-consumer-vs
logged "$work/zip-consumer-vs.log" "configuring a Visual Studio host against the zip" \
    cmake -S "$one/tests/win32/zip_consumer" -B "$vs_consumer" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$one/tests/win32/zip_consumer/clang-cl.cmake" \
    -DNimbrel_DIR="$unpacked/lib/cmake/Nimbrel"
if [ ! -s "$vs_consumer/import_libraries.txt" ] ||
   grep -v " $unpacked/lib/Nimbrel.lib\$" "$vs_consumer/import_libraries.txt"; then
    fail "a Visual Studio host is not given lib/Nimbrel.lib (above)"
fi
echo "release: zip: CMake package: a Visual Studio host links lib/Nimbrel.lib"
wineserver -k >/dev/null 2>&1 || true
lap zip

# --- 6. Python ------------------------------------------------------------------------
# The manylinux wheel goes into a fresh virtual environment without system
# site packages, where the README's example runs and the binding's tests
# run against the installed package.
python_dir=$work/python
venv=$python_dir/venv
/usr/bin/python3 -m venv "$venv"
"$venv/bin/python" -m pip install --quiet --no-index --disable-pip-version-check \
    "$packages/nimbrel-$version-py3-none-manylinux_2_17_x86_64.whl"
site=$("$venv/bin/python" -c 'import sysconfig; print(sysconfig.get_paths()["purelib"])')
wheel_library=$site/nimbrel/libnimbrel.so.$major
[ -f "$wheel_library" ] || fail "the wheel installed no ${wheel_library##*/} beside the package"
# readme_example LANGUAGE README: the README's example as it stands.
readme_example() { sed -n "/^\`\`\`$1\$/,/^\`\`\`\$/{/^\`\`\`/d;p}" "$2"; }
# Run with no NIMBREL_LIBRARY, in a folder that holds only the device text
# it opens.
readme_example python "$one/bindings/python/README.md" >"$python_dir/readme_example.py"
mkdir -p "$python_dir/empty/examples/devices"
cp "$one/examples/devices/camera.txt" "$python_dir/empty/examples/devices/"
example_out=$(cd "$python_dir/empty" && env -u NIMBREL_LIBRARY -u PYTHONPATH \
                  "$venv/bin/python" -I "$python_dir/readme_example.py") ||
    fail "the Python README's example" "$example_out"
model=$(sed -n 's/^Model=//p' "$one/examples/devices/camera.txt" | tr -d '\r')
# example_printed OUTPUT END: a README example's output starts with the
# camera's model and its last line ends with END.
example_printed() {
    [ "$(head -n 1 <<<"$1" | cut -d ' ' -f 1)" = "$model" ] && [[ "$(tail -n 1 <<<"$1")" == *"$2" ]]
}
example_printed "$example_out" " $models ($(sed 's/\./, /g' <<<"$version"))" ||
    fail "the Python README's example printed the above" "$example_out"
echo "release: python: the README's example ran from the wheel"
# The binding's tests by Debian's pytest against the installed package:
# the C side's answers from the tarball's build, through the wheel's own
# library, the exports from the win32 wheel's DLL.
unzip -q "$packages/nimbrel-$version-py3-none-win32.whl" -d "$python_dir/win32"
(cd "$tarball_tree" && c_reference "$python_dir/reference" "$wheel_library" "$python_dir/win32/nimbrel/Nimbrel.dll")
logged "$python_dir/pytest.log" "the binding's tests against the installed wheel" \
    env -C "$one/bindings/python" -u NIMBREL_LIBRARY NIMBREL_REFERENCE="$python_dir/reference" \
    NIMBREL_INSTALLED_IN="$venv" PYTHONPATH="$site" PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 -m pytest -q -p no:cacheprovider tests
tail -n 1 "$python_dir/pytest.log"
# The win32 wheel: the package's files and Nimbrel.dll with the export
# table of every 4.x.
diff -u --label "bindings/python/src and Nimbrel.dll" --label "the win32 wheel" \
        <( (git -C "$one/bindings/python/src" ls-files nimbrel; echo nimbrel/Nimbrel.dll) | LC_ALL=C sort) \
        <(cd "$python_dir/win32" && find nimbrel -type f | LC_ALL=C sort) ||
    fail "the win32 wheel's package files"
diff -u "$one/abi/Nimbrel.dll.exports" "$python_dir/reference/exports.txt" ||
    fail "the win32 wheel's Nimbrel.dll exports"
grep -qx 'Tag: py3-none-win32' "$python_dir/win32/nimbrel-$version.dist-info/WHEEL" ||
    fail "the win32 wheel is not tagged py3-none-win32"
echo "release: python: the win32 wheel holds the package and Nimbrel.dll with its nine exports"
lap python

# --- 7. NuGet ---------------------------------------------------------------------------
# nuget install from build/packages into an empty folder; the README's
# example compiled with mcs against the restored assembly and run under
# mono with the restored library.
nuget_dir=$work/nuget
mkdir -p "$nuget_dir/restored" "$nuget_dir/consumer"
logged "$nuget_dir/install.log" "nuget install" env -C "$nuget_dir/restored" nuget install Nimbrel \
    -Version "$version" -Source "$packages" -OutputDirectory "$nuget_dir/restored" -NonInteractive
restored=$nuget_dir/restored/Nimbrel.$version
for f in lib/net45/Nimbrel.Net.dll lib/net45/Nimbrel.Net.xml runtimes/win-x86/native/Nimbrel.dll \
         "runtimes/linux-x64/native/libnimbrel.so.$major" build/Nimbrel.targets README.md; do
    [ -f "$restored/$f" ] || fail "the restored package has no $f"
done
# The targets file copies the file it names, and that file is in the package.
grep -q 'runtimes\\win-x86\\native\\Nimbrel.dll' "$restored/build/Nimbrel.targets" ||
    fail "build/Nimbrel.targets does not copy runtimes\\win-x86\\native\\Nimbrel.dll"
unzip -p "$packages/Nimbrel.$version.nupkg" Nimbrel.nuspec | grep -q '<license type="expression">MIT</license>' ||
    fail "Nimbrel.nuspec gives no MIT licence expression"
# The README's example, in a Main of its own.
readme_example csharp "$one/bindings/dotnet/README.md" >"$nuget_dir/readme_example.cs"
{
    grep '^using ' "$nuget_dir/readme_example.cs"
    printf '%s\n' 'using System;' 'static class Consumer { static void Main(string[] args) {' \
        'System.IO.Directory.SetCurrentDirectory(args[0]);'
    grep -v '^using ' "$nuget_dir/readme_example.cs"
    echo '} }'
} >"$nuget_dir/consumer/Consumer.cs"
mcs -nologo -warnaserror+ -r:"$restored/lib/net45/Nimbrel.Net.dll" \
    -out:"$nuget_dir/consumer/Consumer.exe" "$nuget_dir/consumer/Consumer.cs"
cp "$restored/lib/net45/Nimbrel.Net.dll" "$nuget_dir/consumer/"
cs_out=$(env LD_LIBRARY_PATH="$restored/runtimes/linux-x64/native" \
             mono "$nuget_dir/consumer/Consumer.exe" "$python_dir/empty") ||
    fail "the NuGet consumer under mono" "$cs_out"
example_printed "$cs_out" " $models $version" || fail "the NuGet consumer printed the above" "$cs_out"
echo "release: nuget: installed, the README's example compiled with mcs and ran under mono"
lap nuget

# --- 8. The Debian packages, installed ----------------------------------------------
names=(nimbrel-tools-dbgsym nimbrel-tools libnimbrel-dev "libnimbrel$major-dbgsym" "libnimbrel$major")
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
# The packages are the machine's, so runs from other clones wait here too.
exec 8>/tmp/nimbrel-release-packages.lock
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
# The checks ctest's Package.* make on a fresh prefix of a build, here on /usr.
PREFIX=/usr LIBDIR=lib/$multiarch VERSION=$version WORK=$work/hosts CMAKE_GENERATOR=Ninja \
    bash "$one/tests/package/installed_package.sh" layout pkgconfig findpackage static version ||
    fail "the installed packages (tests/package/installed_package.sh)"

# A system install only: the tool needs no run path, and the schemas are
# where the manual page points.
tool_dynamic=$(readelf -d /usr/bin/nimbrel)
if grep -qE 'R(UN)?PATH' <<<"$tool_dynamic"; then fail "/usr/bin/nimbrel has a run path" "$tool_dynamic"; fi
man_schema_dir=$(zcat /usr/share/man/man1/nimbrel.1.gz | grep -o '/usr/share/[a-z/]*schemas/' | head -n 1 || true)
[ -n "$man_schema_dir" ] ||
    fail "the manual page names no /usr/share/.../schemas/ folder"
for schema in "$one"/docs/*.schema.json; do
    cmp -s "$schema" "$man_schema_dir${schema##*/}" ||
        fail "${schema##*/} is not in $man_schema_dir, where the manual page points"
done
echo "release: /usr/bin/nimbrel has no run path; the schemas are in $man_schema_dir"

# A Debian package built against them: its dependency on libnimbrel4 comes
# from the symbols file, without a dpkg-shlibdeps warning.
export PKG_CONFIG_PATH=""
consumer_deb=$work/consumer-deb/nimbrel-consumer
mkdir -p "$consumer_deb"
cp -r "$one/tests/package/consumer_deb/." "$one/tests/package/consumer.c" "$consumer_deb/"
(cd "$consumer_deb" && dpkg-buildpackage -us -uc -b) >"$work/consumer-deb.log" 2>&1 ||
    { tail -n 40 "$work/consumer-deb.log"; fail "the consumer Debian package"; }
if grep -E 'dpkg-(shlibdeps|gensymbols): warning' "$work/consumer-deb.log"; then
    fail "dpkg-shlibdeps warned on a package built against libnimbrel-dev"
fi
consumer_depends=$(dpkg-deb -f "$work"/consumer-deb/nimbrel-consumer_1.0_*.deb Depends)
grep -q "libnimbrel$major (>= $version)" <<<"$consumer_depends" ||
    fail "the consumer package depends on: $consumer_depends"
echo "release: a package built against them depends on ${consumer_depends}, no dpkg-shlibdeps warning"

trap - EXIT
purge
if installed || ls /usr/lib/"$multiarch"/libnimbrel* >/dev/null 2>&1; then
    fail "the packages did not purge cleanly"
fi
lap packages
echo "release: packages purged"
printf -v laps_text '%s, ' "${laps[@]}"
echo "release: passed in $SECONDS s (${laps_text%, })"
