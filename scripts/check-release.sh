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
#   3. lintian --pedantic on the binary and the source package: no error
#      and no warning but initial-upload-closes-no-bugs (a first release
#      closes no bug report).
#   4. The source tarball, unpacked into an empty folder with git out of
#      reach, has the run bits of its scripts, configures, builds and
#      passes ctest with the gcc preset.
#   5. The zip, unpacked into an empty folder: every relative link of its
#      Markdown files resolves inside it; the DLL names its debug file by
#      .gnu_debuglink with the file's CRC, and gdb takes the DLL's source
#      lines from it; a host linked with its import
#      library, and nimbrel.exe if it ships, run from there under wine; a
#      CMake project configured with the MinGW toolchain file against the
#      zip's CMake package builds the example host with the DLL and with
#      the static library, and both run; configured as a Visual Studio host
#      (clang-cl) it is given Nimbrel.lib.
#   6. Python: the manylinux wheel into a fresh virtual environment without
#      system site packages, the README's example run in an empty folder
#      with no NIMBREL_LIBRARY, then the binding's tests by Debian's pytest
#      against the installed package; the win32 wheel's files and its DLL's
#      exports.
#   7. NuGet: nuget install from build/packages into an empty folder, a
#      consumer of the README's example compiled with mcs against the
#      restored assembly and run under mono with the restored library.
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
# With the packaging tools of each ecosystem.
require release git cmake ninja g++ dpkg-deb dpkg-shlibdeps lintian zip unzip abidiff wine \
    i686-w64-mingw32-gcc-posix pkg-config dpkg-buildpackage dh nuget mcs mono gdb /usr/bin/python3
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "release: skipped, dpkg -i needs root"; exit 77; }
    sudo_cmd=(sudo -n)
fi
# Debian's Python modules.
for module in build wheel venv pip pytest; do
    /usr/bin/python3 -c "import $module" >/dev/null 2>&1 ||
        { echo "release: skipped, no python3 module $module (scripts/deps.sh release installs it)"; exit 77; }
done

set -e
trap 'echo "release: FAILED at line $LINENO of scripts/check-release.sh"' ERR
# fail WHAT [OUTPUT]: shows what a program printed, then fails the stage.
fail() { [ $# -lt 2 ] || echo "$2"; echo "release: FAILED: $1"; exit 1; }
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
logged "$work/package-one.log" "package.sh" bash "$one/scripts/package.sh"
t_one=$(( $(seconds) - t ))
t=$(seconds)
(cd "$two" && umask 077 && TZ=Pacific/Chatham bash scripts/package.sh) >"$work/package-two.log" 2>&1 ||
    { cat "$work/package-two.log"; fail "package.sh (second build)"; }
t_two=$(( $(seconds) - t ))
echo "release: built twice ($t_one s, $t_two s)"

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
[ $different -eq 0 ] || fail "the two builds differ"
echo "release: reproducible: $(wc -l <"$work/files-one") files the same in both builds"
packages=$one/build/packages
(cd "$packages" && sha256sum --quiet -c SHA256SUMS)

# --- 2. ABI guard on the release build -------------------------------------------
bash scripts/check-abi.sh --lib "$one/$debian_build/src/libnimbrel.so.$version" \
    --dll "$one/build/release/stage-windows/bin/Nimbrel.dll"

# --- 3. lintian ------------------------------------------------------------------
lintian --pedantic --tag-display-limit 0 "$one"/build/release/debian/*.changes \
    "$packages"/*.dsc >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" || true
if grep -E '^[EW]: ' "$work/lintian.log" | grep -qv ' initial-upload-closes-no-bugs\b'; then
    fail "lintian reports the errors or warnings above"
fi
echo "release: lintian --pedantic: no errors, no warnings but initial-upload-closes-no-bugs"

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
    # The tarball keeps the run bits: every script in it is executable.
    for f in scripts/* scripts/release/* debian/rules; do
        [ -f "$f" ] && [ "$(head -c 2 "$f")" = '#!' ] || continue
        [ -x "$f" ] || { echo "release: the tarball's $f is not executable"; exit 1; }
    done
    cmake --preset gcc >/dev/null
    cmake --build --preset gcc -j "$jobs" >"$work/tarball-build.log" 2>&1 ||
        { tail -n 50 "$work/tarball-build.log"; exit 1; }
    ctest --preset gcc -j "$jobs" >"$work/tarball-ctest.log" 2>&1 ||
        { tail -n 80 "$work/tarball-ctest.log"; exit 1; }
    tail -n 3 "$work/tarball-ctest.log"
) || fail "the source tarball does not build and pass its tests"
t_tarball=$(( $(seconds) - t ))
echo "release: source tarball built and tested ($t_tarball s)"

# --- 5. The zip, under wine --------------------------------------------------------
t=$(seconds)
zip_dir=$work/zip
mkdir -p "$zip_dir"
unzip -q "$packages/nimbrel-$version-win32.zip" -d "$zip_dir"
unpacked=$zip_dir/nimbrel-$version-win32
for f in bin/Nimbrel.dll include/nimbrel.h LICENSE CHANGELOG.md README.md ABI.md; do
    [ -f "$unpacked/$f" ] || fail "the zip has no $f"
done
ls "$unpacked"/lib/*.def "$unpacked"/lib/*.lib "$unpacked"/lib/libnimbrel_static.a \
   "$unpacked"/docs/*.schema.json >/dev/null
/usr/bin/python3 scripts/release/check-md-links.py "$packages/nimbrel-$version-win32.zip"
# The DLL's debug information is in bin/Nimbrel.dll.debug, which the DLL
# names with the file's CRC-32 in .gnu_debuglink, so gdb takes that file.
i686-w64-mingw32-objdump -s -j .gnu_debuglink "$unpacked/bin/Nimbrel.dll" >"$work/debuglink"
/usr/bin/python3 - "$work/debuglink" "$unpacked/bin/Nimbrel.dll.debug" <<'PY' ||
import struct, sys, zlib
# objdump -s: " ADDRESS WORD WORD WORD WORD  TEXT" lines after the
# heading; the four words take the 35 columns after the address.
dump = open(sys.argv[1]).read().split("Contents of section .gnu_debuglink:", 1)[1]
link = bytes.fromhex("".join(line[10:45].replace(" ", "") for line in dump.strip("\n").splitlines()))
name = link[:link.index(b"\0")].decode()
crc = struct.unpack("<I", link[-4:])[0]
debug = open(sys.argv[2], "rb").read()
if name != "Nimbrel.dll.debug" or crc != zlib.crc32(debug):
    sys.exit("the DLL names %s with CRC %08x; Nimbrel.dll.debug has %08x" % (name, crc, zlib.crc32(debug)))
if b".debug_info" not in debug:
    sys.exit("Nimbrel.dll.debug holds no .debug_info")
PY
    fail "Nimbrel.dll and its debug file"
if i686-w64-mingw32-objdump -h "$unpacked/bin/Nimbrel.dll" | grep -q '\.debug_'; then
    fail "Nimbrel.dll carries debug sections"
fi
# gdb takes the source lines from the debug file beside the DLL, and has
# none for the DLL alone.
gdb_line() { (cd "$1" && gdb -nx -batch -ex 'info line Nimbrel_ParseSysInfo@8' ./Nimbrel.dll 2>&1); }
mkdir -p "$work/dll-alone"
cp "$unpacked/bin/Nimbrel.dll" "$work/dll-alone/"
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
run_wine() { (cd "$unpacked/bin" && bash "$root/tests/win32/run-under-wine.sh" "$wine_prefix" "$@"); }
# host_ran OUTPUT: the example host's version and QB2169-ABCD lines are there.
host_ran() {
    grep -q "^Nimbrel $version" <<<"$1" &&
        grep -q "^QB2169-ABCD: friendly name QB2169-ABCD, 1 camera(s), media path /live.sdp" <<<"$1"
}
host_out=$(run_wine ./example_host.exe QB2169-ABCD) || true
if ! host_ran "$host_out" || ! grep -q "^$models supported models: KM5475 " <<<"$host_out"; then
    fail "the host linked with the zip's import library" "$host_out"
fi
echo "release: zip: host ran with the zip's Nimbrel.dll"
if [ -f "$unpacked/bin/nimbrel.exe" ]; then
    tool_out=$(run_wine ./nimbrel.exe version | tr -d '\r') || true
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
[ "$(realpath "$(cat "$zip_consumer/nimbrel_dir.txt")")" = "$(realpath "$unpacked/lib/cmake/Nimbrel")" ]
logged "$work/zip-consumer-build.log" "building against the zip's CMake package" cmake --build "$zip_consumer"
cp "$unpacked/bin/Nimbrel.dll" "$zip_consumer/bin/"
if i686-w64-mingw32-objdump -p "$zip_consumer/bin/host_static.exe" | grep -qi 'DLL Name: Nimbrel.dll'; then
    fail "host_static.exe imports Nimbrel.dll"
fi
for host in host_dll host_static; do
    host_out=$(cd "$zip_consumer/bin" && bash "$root/tests/win32/run-under-wine.sh" "$wine_prefix" \
                   "./$host.exe" QB2169-ABCD) || true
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
t_zip=$(( $(seconds) - t ))

# --- 6. Python ------------------------------------------------------------------------
t=$(seconds)
python_dir=$work/python
venv=$python_dir/venv
mkdir -p "$python_dir/empty/examples/devices"
/usr/bin/python3 -m venv "$venv"
"$venv/bin/python" -m pip install --quiet --no-index --disable-pip-version-check \
    "$packages/nimbrel-$version-py3-none-manylinux_2_17_x86_64.whl"
site=$("$venv/bin/python" -c 'import sysconfig; print(sysconfig.get_paths()["purelib"])')
[ -f "$site/nimbrel/libnimbrel.so.${version%%.*}" ] ||
    fail "the wheel installed no libnimbrel.so.${version%%.*} beside the package"
# The README's example as it stands, in a folder that holds only the device
# text it opens.
sed -n '/^```python$/,/^```$/{/^```/d;p}' "$one/bindings/python/README.md" | head -n 20 \
    >"$python_dir/readme_example.py"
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
# The binding's tests against the installed package: the C side's results
# from nimbrel_results over the wheel's own library, the layouts from the
# tarball's build, the exports from the win32 wheel's DLL.
reference=$python_dir/reference
mkdir -p "$reference" "$python_dir/win32"
unzip -q "$packages/nimbrel-$version-py3-none-win32.whl" -d "$python_dir/win32"
gcc -std=c99 -O1 -Wall -Wextra -Werror -I"$one/include" "$one/bindings/c-reference/nimbrel_results.c" \
    -o "$python_dir/nimbrel_results" "$site/nimbrel/libnimbrel.so.${version%%.*}" -Wl,-rpath,"$site/nimbrel"
"$python_dir/nimbrel_results" "$one"/examples/devices/*.txt "$one"/bindings/c-reference/devices/*.txt \
    >"$reference/results.txt"
"$tarball_dir/nimbrel-$version/build/gcc/tests/support/nimbrel_layout_dump" >"$reference/layout.txt"
"$root/build/gcc/tests/win32/pe/pe_exports" "$python_dir/win32/nimbrel/Nimbrel.dll" >"$reference/exports.txt"
echo "$version" >"$reference/version.txt"
(cd "$one/bindings/python" && env -u NIMBREL_LIBRARY NIMBREL_REFERENCE="$reference" \
     NIMBREL_INSTALLED_IN="$venv" PYTHONPATH="$site" PYTHONDONTWRITEBYTECODE=1 \
     /usr/bin/python3 -m pytest -q -p no:cacheprovider tests) >"$python_dir/pytest.log" 2>&1 ||
    { cat "$python_dir/pytest.log"; fail "the binding's tests against the installed wheel"; }
tail -n 1 "$python_dir/pytest.log"
# The win32 wheel: the package's files and Nimbrel.dll with the export
# table of every 4.x.
(cd "$python_dir/win32" && find nimbrel -type f | LC_ALL=C sort) >"$python_dir/win32-files"
(cd "$one/bindings/python/src" && git -C "$one" ls-files -- bindings/python/src/nimbrel |
     sed 's|^bindings/python/src/||'; echo nimbrel/Nimbrel.dll) | LC_ALL=C sort >"$python_dir/win32-expected"
diff -u "$python_dir/win32-expected" "$python_dir/win32-files" ||
    fail "the win32 wheel's package files"
diff -u "$one/abi/Nimbrel.dll.exports" "$reference/exports.txt" ||
    fail "the win32 wheel's Nimbrel.dll exports"
grep -qx 'Tag: py3-none-win32' "$python_dir/win32/nimbrel-$version.dist-info/WHEEL"
echo "release: python: the win32 wheel holds the package and Nimbrel.dll with its nine exports"
t_python=$(( $(seconds) - t ))

# --- 7. NuGet ---------------------------------------------------------------------------
t=$(seconds)
nuget_dir=$work/nuget
mkdir -p "$nuget_dir/restored" "$nuget_dir/consumer"
(cd "$nuget_dir/restored" && nuget install Nimbrel -Version "$version" -Source "$packages" \
     -OutputDirectory "$nuget_dir/restored" -NonInteractive) >"$nuget_dir/install.log" 2>&1 ||
    { cat "$nuget_dir/install.log"; fail "nuget install"; }
restored=$nuget_dir/restored/Nimbrel.$version
for f in lib/net45/Nimbrel.Net.dll lib/net45/Nimbrel.Net.xml runtimes/win-x86/native/Nimbrel.dll \
         "runtimes/linux-x64/native/libnimbrel.so.${version%%.*}" build/Nimbrel.targets README.md; do
    [ -f "$restored/$f" ] || fail "the restored package has no $f"
done
# The targets file copies the file it names, and that file is in the package.
grep -q 'runtimes\\win-x86\\native\\Nimbrel.dll' "$restored/build/Nimbrel.targets"
unzip -p "$packages/Nimbrel.$version.nupkg" Nimbrel.nuspec |
    grep -q '<license type="expression">MIT</license>'
# The README's example, in a Main of its own.
readme_cs=$one/bindings/dotnet/README.md
{
    sed -n '/^```csharp$/,/^```$/{/^```/d;p}' "$readme_cs" | grep '^using '
    echo 'using System;'
    echo 'static class Consumer { static void Main(string[] args) {'
    echo 'System.IO.Directory.SetCurrentDirectory(args[0]);'
    sed -n '/^```csharp$/,/^```$/{/^```/d;p}' "$readme_cs" | grep -v '^using '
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
t_nuget=$(( $(seconds) - t ))

# --- 8. The Debian packages, installed ----------------------------------------------
t=$(seconds)
names=(nimbrel-tools-dbgsym nimbrel-tools libnimbrel-dev "libnimbrel${version%%.*}-dbgsym" "libnimbrel${version%%.*}")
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
grep -q "libnimbrel${version%%.*} (>= $version)" <<<"$consumer_depends" ||
    fail "the consumer package depends on: $consumer_depends"
echo "release: a package built against them depends on ${consumer_depends}, no dpkg-shlibdeps warning"

trap - EXIT
purge
if installed || ls /usr/lib/"$multiarch"/libnimbrel* >/dev/null 2>&1; then
    fail "the packages did not purge cleanly"
fi
t_deb=$(( $(seconds) - t ))
echo "release: packages purged"
echo "release: passed in $(( $(seconds) - stage_start )) s (builds $t_one + $t_two s, tarball $t_tarball s, zip $t_zip s, python $t_python s, nuget $t_nuget s, packages $t_deb s)"
