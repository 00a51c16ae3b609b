#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build and the checks need, only those
# that are missing.  Usage: scripts/deps.sh [base] [tool] [windows] ...
# With no argument it installs every group.
set -euo pipefail

declare -A GROUPS_OF=(
  [base]="cmake ninja-build g++ clang libgtest-dev libgmock-dev libbenchmark-dev libinih-dev"
  [tool]="nlohmann-json3-dev pkg-config python3 python3-jsonschema"
  [analysis]="clang-tidy cppcheck clang-format libclang-rt-14-dev llvm-14 gcovr"
  [windows]="g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 locales clang-14 lld-14"
  [pascal]="fp-compiler fp-units-rtl fp-utils"
  [bindings]="mono-mcs mono-runtime python3 python3-pytest python3-venv python3-setuptools python3-pip python3-wheel"
  [release]="git dpkg-dev debhelper libcurl4-openssl-dev lintian abigail-tools diffoscope-minimal zip unzip python3-build python3-wheel python3-venv python3-pip python3-setuptools python3-pytest nuget mono-mcs mono-runtime gdb"
)
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(base tool analysis windows pascal bindings release)

missing=()
for g in "${groups[@]}"; do
  for p in ${GROUPS_OF[$g]}; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# wine32 is an i386 package: the windows group needs the i386 architecture
# (the apt-get update below then fetches its package lists).
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
