#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .NET and Python bindings and tests them against the library of
# the gcc preset's build: the records' layouts against the header
# (nimbrel_layout_dump), the Windows declarations against Nimbrel.dll's
# export table (pe_exports) and every result against the C library's
# (bindings/c-reference).  The outputs go to build/bindings.  Debian's own
# /usr/bin/python3 is used throughout, in a virtual environment that sees
# Debian's pytest and setuptools.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" bindings

python=/usr/bin/python3
require "bindings windows" gcc g++ cmake ninja mcs mono i686-w64-mingw32-g++-posix "$python" \
    python3:pytest python3:venv python3:setuptools python3:pip python3:wheel

# --- What the C side says ----------------------------------------------------------
preset gcc
native=$PWD/build/gcc
cmake --build "$native" -j "$jobs" --target nimbrel nimbrel_layout_dump pe_exports
library=$native/src/libnimbrel.so.$major
windows_dll
build=$PWD/build/bindings
c_reference "$build/reference" "$library" "$dll"
echo "bindings: reference from $library, $dll"

export NIMBREL_REFERENCE=$build/reference NIMBREL_SOURCE_DIR=$PWD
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
