#!/usr/bin/env bash
# Builds the library and runs the example host: version, one model lookup
# and the supported models.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh base >/dev/null
cmake --preset gcc >/dev/null
cmake --build --preset gcc --target example_host >/dev/null
./build/gcc/examples/example_host "${1:-QB2169-ABCD}"
