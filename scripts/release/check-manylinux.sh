#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: scripts/release/check-manylinux.sh TAG LIBRARY
# Fails when the shared library LIBRARY needs more than the manylinux TAG
# (manylinux_2_17_x86_64, ...) allows a wheel's library to need: a library
# outside the set every such system has, or a symbol version of glibc newer
# than the tag's, or of the C++ runtime and libgcc newer than what the
# systems of that glibc ship.  It reads the ELF file with readelf.
set -euo pipefail
tag=$1 library=$2
[[ $tag =~ ^manylinux_([0-9]+)_([0-9]+)_(x86_64|i686|aarch64)$ ]] ||
    { echo "manylinux: not a manylinux tag: $tag" >&2; exit 64; }
glibc=${BASH_REMATCH[1]}.${BASH_REMATCH[2]} arch=${BASH_REMATCH[3]}
# The newest C++ runtime and libgcc versions of the glibc 2.17 systems
# (the manylinux2014 set); other tags have none here, so a library that
# needs the C++ runtime under them fails until they are added.
declare -A newest=()
if [ "$glibc" = 2.17 ]; then newest=([GLIBCXX]=3.4.19 [CXXABI]=1.3.7 [GCC]=4.8.0); fi
newest[GLIBC]=$glibc
allowed='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|librt\.so\.1|libpthread\.so\.0|libresolv\.so\.2|libutil\.so\.1|libnsl\.so\.1|libgcc_s\.so\.1|libstdc\+\+\.so\.6|ld-linux-x86-64\.so\.2)$'

declare -A machines=([x86_64]='Advanced Micro Devices X86-64' [i686]='Intel 80386' [aarch64]='AArch64')
machine=$(readelf -h "$library" | sed -n 's/^ *Machine: *//p')
failed=0
[ "$machine" = "${machines[$arch]}" ] || { echo "manylinux: $library is for $machine, the tag for $arch"; failed=1; }
while read -r needed; do
    grep -qE "$allowed" <<<"$needed" ||
        { echo "manylinux: $library needs $needed, which $tag does not promise"; failed=1; }
done < <(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
# Version needs: "Name: GLIBC_2.14  Flags: ..." lines of readelf -V.
while read -r need; do
    family=${need%_*} number=${need##*_}
    limit=${newest[$family]:-}
    if [ -z "$limit" ]; then
        echo "manylinux: $library needs $need, and no limit for $family is known under $tag"
        failed=1
    elif [ "$(printf '%s\n%s\n' "$number" "$limit" | sort -V | tail -n 1)" != "$limit" ]; then
        echo "manylinux: $library needs $need, newer than $tag allows ($family $limit)"
        failed=1
    fi
done < <(readelf -V --wide "$library" | sed -n 's/.*Name: \([A-Z]*_[0-9.]*\) .*/\1/p' | sort -u)
[ $failed -eq 0 ] || { echo "manylinux: $library does not meet $tag" >&2; exit 1; }
echo "manylinux: $library meets $tag"
