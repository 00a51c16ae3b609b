#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion: file names with blanks stay one word, a folder is
# completed as a file name (compopt -o filenames: "/" and no space), model
# prefixes for lookup come without a trailing space, and the options of
# each command are offered.
# Usage: completion_test.sh COMPLETION_FILE TOOL_DIR SCRATCH
set -uo pipefail
completion=${1:?usage: completion_test.sh COMPLETION_FILE TOOL_DIR SCRATCH}
export PATH=${2:?}:$PATH
scratch=${3:?}/completion
rm -rf "$scratch"
mkdir -p "$scratch/sub folder"
cd "$scratch" || exit 1
: >"my cam.txt"
: >"my dome.txt"

# shellcheck source=/dev/null
source "$completion"
# compopt works only while bash completes; here it records what it was
# asked for.
compopt() { local IFS=' '; compopt_given+=" $*"; }

failures=0
# complete WORDS...: runs the completion for the last word.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    compopt_given=""
    _nimbrel nimbrel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}
expect() {
    local name=$1 want=$2 got
    got=$(printf '[%s]\n' "${COMPREPLY[@]}" | sort | tr -d '\n')
    [ "$got" = "$want" ] || { echo "FAIL: $name: $got, not $want"; failures=$((failures + 1)); }
}
expect_option() {
    local name=$1 want=$2
    [[ " $compopt_given " == *" $want "* ]] ||
        { echo "FAIL: $name: compopt was given '$compopt_given', not '$want'"; failures=$((failures + 1)); }
}

complete_words nimbrel check my
expect "file names with a blank" "[my cam.txt][my dome.txt]"
expect_option "file names with a blank" "-o filenames"
complete_words nimbrel parse sub
expect "a folder" "[sub folder]"
expect_option "a folder" "-o filenames"
complete_words nimbrel lookup QB81
[ "${#COMPREPLY[@]}" -gt 0 ] || { echo "FAIL: no model prefix for QB81"; failures=$((failures + 1)); }
for prefix in "${COMPREPLY[@]}"; do
    [[ $prefix == QB81* && $prefix != *" "* ]] ||
        { echo "FAIL: model prefix '$prefix'"; failures=$((failures + 1)); }
done
expect_option "model prefixes" "-o nospace"
complete_words nimbrel check --pro
expect "check's options" "[--problems]"
complete_words nimbrel chec
expect "commands" "[check]"
complete_words nimbrel parse --encoding UT
expect "encodings" "[UTF-8]"

cd / && rm -rf "$scratch"
if [ "$failures" -ne 0 ]; then
    echo "completion_test: $failures failures"
    exit 1
fi
echo "completion_test: all passed"
