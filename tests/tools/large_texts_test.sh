#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tool on 50 MiB texts: typical lines (LF and CR LF), empty lines only,
# one line of 50 MiB, and bytes of a fixed pseudo-random sequence.  Each of
# parse, inspect, check and check --json must end with its normal output
# and status.  Where a memory cap is given, the tool runs under ulimit -v
# with it (twice the input and 32 MiB), and once more under a cap too small
# for the input, where it must stop with its out-of-memory message and
# status 71, never an abort.  Only status and output are checked, not time.
#
# Usage: large_texts_test.sh TOOL REFERENCE SCRATCH [CAP_KIB]
#   TOOL is the program under test (the tool, or a script that runs
#   nimbrel.exe under wine); REFERENCE is the native tool, whose output on
#   the same inputs, without a cap, the tool's must equal byte for byte.
#   CAP_KIB empty: no cap (sanitizer builds, whose shadow memory cannot
#   start under one, and wine, which reserves its address space itself).
set -uo pipefail

tool=${1:?usage: large_texts_test.sh TOOL REFERENCE SCRATCH [CAP_KIB]}
reference=${2:?}
scratch=${3:?}
cap=${4:-}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

size=$((50 * 1024 * 1024))
dir=$scratch/large-texts
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir" || exit 1

camera=$'Model=QB2169-NV01\nHostName=lobby-cam\nLocation=Main lobby\nCapVersion=0102\nRTSPPort=554\nRTSPAccessName=live.sdp\nVideoCodec=JPEG,MP4V\nAudioCodec=AAC4\n'
# Whole copies of the camera text: the record is the one of a single copy.
copies=$((size / ${#camera}))
/usr/bin/python3 - "$copies" <<'EOF'
import sys
copies = int(sys.argv[1])
camera = (b"Model=QB2169-NV01\nHostName=lobby-cam\nLocation=Main lobby\n"
          b"CapVersion=0102\nRTSPPort=554\nRTSPAccessName=live.sdp\nVideoCodec=JPEG,MP4V\nAudioCodec=AAC4\n")
size = 50 * 1024 * 1024
open("realistic.txt", "wb").write(camera * copies)
open("realistic-crlf.txt", "wb").write(camera.replace(b"\n", b"\r\n") * (size // (len(camera) + 9)))
open("empty-lines.txt", "wb").write(b"\n" * size)
open("one-line.txt", "wb").write(b"HostName=" + b"h" * (size - 9))
# No NUL, so that the library reads all of it.
state, out = 20270103, bytearray()
while len(out) < size:
    state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
    out.append((state >> 56) or 1)
open("random-bytes.txt", "wb").write(out)
EOF
printf '%s' "$camera" >one-camera.txt

# run LIMIT PROGRAM ARGS...: status, and a digest and the size of standard
# output and of standard error, as one line.
run() {
    local limit=$1
    shift
    local rc
    local stdout
    # One reader takes the digest and the size of standard output together,
    # so both are there when the program has ended.
    stdout=$( (
        [ -z "$limit" ] || ulimit -v "$limit"
        exec "$@" 2>stderr.txt
    ) | /usr/bin/python3 -c '
import hashlib, sys
digest, size = hashlib.sha256(), 0
for chunk in iter(lambda: sys.stdin.buffer.read(1 << 20), b""):
    digest.update(chunk)
    size += len(chunk)
print(digest.hexdigest(), size)'
    exit "${PIPESTATUS[0]}")
    rc=$?
    echo "status $rc, stdout $stdout bytes, stderr $(sha256sum <stderr.txt | cut -d' ' -f1)"
}

# expect TEXT STATUS COMMAND...: the reference's status, then the tool
# under the cap gives the same status and the same bytes.
expect() {
    local text=$1 status=$2
    shift 2
    local want got started=$SECONDS
    got=$(run "$cap" "$tool" "$@" "$text")
    if [ "$tool" = "$reference" ]; then
        want=$got  # the same program: its status is what is checked
    else
        want=$(run "" "$reference" "$@" "$text")
    fi
    case $want in
        "status $status,"*) ;;
        *) fail "$* $text: $want, expected status $status" ;;
    esac
    [ "$got" = "$want" ] || {
        fail "$* $text: $got"
        echo "  the reference: $want"
        head -c 300 stderr.txt
    }
    echo "$* $text: $((SECONDS - started)) s"
}

# The typical text gives the record of one copy, and check counts every
# line of every copy: those of the last copy are used, and so are the
# token-set lines of every copy, which add up; every other line is
# overridden by the same line of the last copy.
single=$(run "" "$reference" parse one-camera.txt)
[ "$(run "" "$reference" parse realistic.txt)" = "$single" ] ||
    fail "parse of the repeated camera text differs from parse of one copy"
"$reference" check realistic.txt >check.txt
[ "$(tail -n 1 check.txt)" = "$((copies * 2 + 6)) used, 0 changed, 0 used in part, $(((copies - 1) * 6)) overridden, 0 not used, 0 empty; 0 findings about the whole text" ] ||
    fail "check of the repeated camera text ends: $(tail -n 1 check.txt)"
rm -f check.txt

# Each kind of text with the commands whose work differs on it.  check
# --json writes some 300 bytes a line, some 900 MB for the three million
# lines of the typical text: that one runs natively only, not through a
# program that keeps standard output in a file (wine's).
expect realistic.txt 0 parse
expect realistic.txt 0 inspect
expect realistic.txt 1 check
if [ "$tool" = "$reference" ]; then
    expect realistic.txt 1 check --json
fi
expect realistic-crlf.txt 0 parse
expect realistic-crlf.txt 1 check
expect empty-lines.txt 0 parse
expect empty-lines.txt 1 check
expect empty-lines.txt 1 check --json
expect one-line.txt 0 parse
expect one-line.txt 1 inspect
expect one-line.txt 1 check
expect one-line.txt 1 check --json
expect random-bytes.txt 0 parse
expect random-bytes.txt 1 check --json

# Too little memory for the input: the tool's own message and status.
if [ -n "$cap" ]; then
    for command in parse check "check --json"; do
        # shellcheck disable=SC2086
        got=$( (ulimit -v 40000; exec "$tool" $command realistic.txt 2>&1 >/dev/null); echo "status $?")
        want=$'nimbrel: out of memory: the system gave the tool less memory than this input needs\nstatus 71'
        [ "$got" = "$want" ] || fail "$command under 40000 KiB: $got"
    done
fi

cd / && rm -rf "$dir"
if [ "$failures" -ne 0 ]; then
    echo "large_texts_test: $failures failures"
    exit 1
fi
echo "large_texts_test: all passed"
