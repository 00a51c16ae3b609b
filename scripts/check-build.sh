#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures, builds and tests one preset (gcc or clang), warnings as errors.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" build
name=${1:?usage: check-build.sh PRESET}
preset "$name"
cmake --build --preset "$name" -j "$jobs"
ctest --preset "$name" -j "$jobs"
