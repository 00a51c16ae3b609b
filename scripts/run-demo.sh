#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the nimbrel tool (and the example host)
# and shows it at work: the record of the example video server's text, the
# family parameters of the model that the record names, then the device held
# against its family with the addresses at the host name it reports.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" demo
bash scripts/deps.sh base tool >/dev/null
preset gcc
cmake --build --preset gcc --target nimbrel_cli example_host -j "$jobs" >/dev/null

nimbrel=./build/gcc/tools/nimbrel/nimbrel
text=examples/devices/video-server.txt

echo "\$ nimbrel parse ${text}"
"$nimbrel" parse "$text"

# The model as the parser stored it (the text says KM5075-4G-VS04; the
# legacy prefix is rewritten to its family code).
model=$("$nimbrel" parse "$text" | sed -n 's/^Model  *//p')
echo
echo "\$ nimbrel lookup ${model}"
"$nimbrel" lookup "$model"

# The host name the device reports for itself; inspect only writes the
# addresses out and connects to nothing.
host=$("$nimbrel" parse "$text" | sed -n 's/^HostName  *//p')
echo
echo "\$ nimbrel inspect ${text} --host ${host}"
"$nimbrel" inspect "$text" --host "$host"
