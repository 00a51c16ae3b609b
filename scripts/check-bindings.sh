#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .NET and Python bindings and tests them against the library:
# the records' layouts against the header (nimbrel_layout_dump), the
# Windows declarations against Nimbrel.dll's export table (pe_exports) and
# every result against the C library's (bindings/c-reference).
#
# The Linux library, the layout dump and the PE reader come from the gcc
# preset's build; Nimbrel.dll from the windows-i686 preset's, which the
# windows stage has built when it ran before this one (only the DLL target
# is built otherwise).  The outputs go to build/bindings.
# Debian's own /usr/bin/python3 is used throughout, in a virtual
# environment that sees Debian's pytest and setuptools.
# Exits 77 (skipped) when a tool is missing; scripts/deps.sh bindings
# installs them (the DLL needs scripts/deps.sh windows).
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" bindings

python=/usr/bin/python3
require "bindings windows" gcc g++ cmake ninja mcs mono i686-w64-mingw32-g++-posix "$python"
for module in pytest venv setuptools pip wheel; do
    "$python" -c "import $module" >/dev/null 2>&1 ||
        { echo "bindings: skipped, no python3 module $module (scripts/deps.sh bindings)"; exit 77; }
done

# --- The libraries, the layout dump and the PE reader ---------------------------
preset gcc
native=$PWD/build/gcc
cmake --build "$native" -j "$jobs" --target nimbrel nimbrel_layout_dump pe_exports
library=$native/src/libnimbrel.so.4
pe_exports=$native/tests/win32/pe/pe_exports
windows=$PWD/build/windows-i686
[ -f "$windows/build.ninja" ] || preset windows-i686
cmake --build "$windows" -j "$jobs" --target nimbrel
build=$PWD/build/bindings
reference=$build/reference

# --- What the C side says --------------------------------------------------------
mkdir -p "$reference"
gcc -std=c99 -O1 -Wall -Wextra -Wpedantic -Wconversion -Werror -Iinclude \
    bindings/c-reference/nimbrel_results.c -o "$build/nimbrel_results" "$library" \
    -Wl,-rpath,"$native/src"
"$build/nimbrel_results" examples/devices/*.txt bindings/c-reference/devices/*.txt \
    >"$reference/results.txt"
"$native/tests/support/nimbrel_layout_dump" >"$reference/layout.txt"
"$pe_exports" "$windows/bin/Nimbrel.dll" >"$reference/exports.txt"
echo "$version" >"$reference/version.txt"
echo "bindings: reference from $library, $windows/bin/Nimbrel.dll"

export NIMBREL_REFERENCE=$reference NIMBREL_SOURCE_DIR=$PWD
failed=()

# --- .NET ---------------------------------------------------------------------------
dotnet=$build/dotnet
rm -rf "$dotnet"
mkdir -p "$dotnet"
mcs -nologo -target:library -unsafe -optimize+ -warnaserror+ -warn:4 \
    -out:"$dotnet/Nimbrel.Net.dll" bindings/dotnet/src/*.cs
mcs -nologo -target:exe -unsafe -warnaserror+ -warn:4 -r:"$dotnet/Nimbrel.Net.dll" \
    -out:"$dotnet/Nimbrel.Net.Tests.exe" bindings/dotnet/tests/*.cs
echo "bindings: .NET tests under mono"
LD_LIBRARY_PATH=$native/src${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    mono "$dotnet/Nimbrel.Net.Tests.exe" | grep -v '^PASS ' || failed+=(dotnet)

# --- Python --------------------------------------------------------------------------
# The package is installed from a copy, so the build leaves nothing in the
# source tree, into a fresh virtual environment.
venv=$build/venv
rm -rf "$venv" "$build/python"
cp -r bindings/python "$build/python"
"$python" -m venv --system-site-packages --without-pip "$venv"
"$venv/bin/python" -m pip install --quiet --no-index --no-build-isolation --no-deps \
    --disable-pip-version-check "$build/python"
echo "bindings: Python tests with pytest"
NIMBREL_LIBRARY=$library PYTHONDONTWRITEBYTECODE=1 "$venv/bin/python" -m pytest -q -p no:cacheprovider \
    bindings/python/tests || failed+=(python)

if [ ${#failed[@]} -gt 0 ]; then
    echo "bindings: failed: ${failed[*]}"
    exit 1
fi
