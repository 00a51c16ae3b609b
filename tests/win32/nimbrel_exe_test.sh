#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What nimbrel.exe meets on Windows and the tool's own tests (run against it
# too) cannot show: Windows paths with drive letters and backslashes, texts
# with CRLF line ends, and a command line that reaches the program in the
# ANSI code page.  Outputs are compared byte for byte with the Linux tool's
# expected files.
# Usage: nimbrel_exe_test.sh TOOL PREFIX EXAMPLES_DIR EXPECTED_DIR
#   TOOL runs nimbrel.exe under wine; PREFIX is its wine prefix, whose C:
#   drive is PREFIX/drive_c.
set -uo pipefail

tool=${1:?usage: nimbrel_exe_test.sh TOOL PREFIX EXAMPLES_DIR EXPECTED_DIR}
prefix=${2:?}
examples=${3:?}
expected=${4:?}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_run NAME STATUS STDOUT_FILE STDERR_TEXT -- ARGS...: runs the tool
# in the current folder and compares status, standard output (with a file,
# or empty when the name is "-") and standard error byte for byte.
expect_run() {
    local name=$1 status=$2 out_file=$3 err_text=$4
    shift 5
    local got_out got_err rc=0
    got_out=$(mktemp)
    got_err=$(mktemp)
    "$tool" "$@" >"$got_out" 2>"$got_err" </dev/null || rc=$?
    [ "$rc" -eq "$status" ] || fail "$name: status $rc, not $status"
    if [ "$out_file" = - ]; then
        [ ! -s "$got_out" ] || fail "$name: standard output is not empty"
    elif ! cmp -s "$out_file" "$got_out"; then
        fail "$name: standard output differs from $(basename "$out_file")"
        diff <(od -c "$out_file") <(od -c "$got_out") | head -10
    fi
    if ! printf '%s' "$err_text" | cmp -s - "$got_err"; then
        fail "$name: standard error is"
        od -c "$got_err" | head -5
    fi
    rm -f "$got_out" "$got_err"
}

# The device texts on the C: drive, once as they are and once with CRLF.
devices=$prefix/drive_c/nimbrel-test/devices
rm -rf "$prefix/drive_c/nimbrel-test"
mkdir -p "$devices" "$prefix/drive_c/nimbrel-test/work"
cp "$examples/camera.txt" "$devices/cam.txt"
sed 's/$/\r/' "$examples/camera.txt" >"$devices/cam-crlf.txt"
grep -q $'\r$' "$devices/cam-crlf.txt" || fail "the CRLF copy has no CR"

cd "$prefix/drive_c/nimbrel-test/work" || exit 1
parse=$expected/camera.parse.txt
expect_run "drive letter and backslashes" 0 "$parse" "" -- parse 'C:\nimbrel-test\devices\cam.txt'
expect_run "drive letter and slashes" 0 "$parse" "" -- parse 'C:/nimbrel-test/devices/cam.txt'
expect_run "relative path with backslashes" 0 "$parse" "" -- parse '..\devices\cam.txt'
expect_run "CRLF line ends" 0 "$parse" "" -- parse 'C:\nimbrel-test\devices\cam-crlf.txt'
expect_run "CRLF line ends, inspect" 0 "$expected/inspect-camera.txt" "" -- \
    inspect 'C:\nimbrel-test\devices\cam-crlf.txt' --host lobby-cam.example
# Paths in messages stand as they were typed, backslashes and all.
expect_run "missing file on the C: drive" 2 - \
    $'nimbrel: cannot read "C:\\nimbrel-test\\devices\\missing.txt": No such file or directory\n' \
    -- parse 'C:\nimbrel-test\devices\missing.txt'
expect_run "folder on the C: drive" 2 - \
    $'nimbrel: cannot read "C:\\nimbrel-test\\devices": Is a directory\n' \
    -- parse 'C:\nimbrel-test\devices'

# The command line is Unicode on Windows; a program's narrow arguments hold
# it in the ANSI code page.  Under 1252, "é" arrives as the one byte 0xE9
# (on Linux it is the two UTF-8 bytes), and the refusal names that byte.
# wine reads its own command line in the Unix locale's character set, so
# that is UTF-8 here; the ANSI code page it then gives is 1252.
got_err=$(LC_ALL=C.UTF-8 "$tool" inspect --host café 'C:\nimbrel-test\devices\cam.txt' \
          2>&1 >/dev/null </dev/null | head -1 | od -An -tx1 | tr -d ' \n')
want_err=$(printf '%s\n' 'nimbrel: --host: "caf'$'\xE9''" is not a host name or an IP address: the byte 0xE9 cannot stand in a host name' |
           od -An -tx1 | tr -d ' \n')
[ "$got_err" = "$want_err" ] || fail "a non-ASCII host under code page 1252: $got_err"

rm -rf "$prefix/drive_c/nimbrel-test"
if [ "$failures" -ne 0 ]; then
    echo "nimbrel_exe_test: $failures failures"
    exit 1
fi
echo "nimbrel_exe_test: all passed"
