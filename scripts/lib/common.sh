# SPDX-License-Identifier: MIT
# What every stage script does first, sourced as
#   . "$(dirname "$0")/lib/common.sh" STAGE
# It moves to the top of the source tree and gives the script:
#   stage    STAGE, the first word of its messages;
#   jobs     build and test jobs: the cores here, at most 6 (the machine
#            is shared; NIMBREL_JOBS overrides);
#   version  the project version, from CMakeLists.txt (its one home), and
#            major, its first number (the SONAME's and the packages');
#   require GROUPS TOOL...   each TOOL a command, an absolute path or
#            python3:MODULE (a module of Debian's /usr/bin/python3); when
#            one is missing, scripts/deps.sh GROUPS installs it, and if it
#            still is, the stage exits 77 (skipped) naming what is missing;
#   preset NAME  configures build/NAME from CMakePresets.json (quietly)
#            and sets build to that folder;
#   logged LOG WHAT COMMAND...  runs COMMAND with its output into LOG; when
#            it fails, shows LOG and exits 1 with "STAGE: FAILED: WHAT";
#   windows_dll  brings build/windows-i686's Nimbrel.dll up to date (the
#            windows stage's build when it has run, else the DLL target
#            alone) and sets dll to it;
#   c_reference OUT LIBRARY DLL  writes what the C side says, which the
#            bindings' tests compare with, from this tree's gcc build, into
#            OUT: results.txt (bindings/c-reference/nimbrel_results.c run
#            through LIBRARY on every device text), layout.txt (the
#            header's records), exports.txt (DLL's export table) and
#            version.txt.
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
stage=${1:?common.sh: the stage name}
jobs=${NIMBREL_JOBS:-$(nproc)}
[ "$jobs" -le 6 ] || [ -n "${NIMBREL_JOBS:-}" ] || jobs=6
version=$(sed -n 's/^project(Nimbrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
major=${version%%.*}

missing_of() {
    local tool
    for tool in "$@"; do
        case $tool in
            /*) [ -e "$tool" ] || echo "$tool" ;;
            python3:*) /usr/bin/python3 -c "import ${tool#python3:}" >/dev/null 2>&1 || echo "$tool" ;;
            *) command -v "$tool" >/dev/null 2>&1 || echo "$tool" ;;
        esac
    done
}

require() {
    local groups=$1 missing
    shift
    [ -z "$(missing_of "$@")" ] && return 0
    # shellcheck disable=SC2086  # the groups are words
    bash scripts/deps.sh $groups >/dev/null 2>&1 || true
    missing=$(missing_of "$@" | tr '\n' ' ')
    [ -z "$missing" ] && return 0
    echo "$stage: skipped, not installed: ${missing% } (scripts/deps.sh $groups installs them)"
    exit 77
}

preset() {
    build=build/$1
    cmake --preset "$1" >/dev/null
}

logged() {
    local log=$1 what=$2
    shift 2
    "$@" >"$log" 2>&1 || { cat "$log"; echo "$stage: FAILED: $what"; exit 1; }
}

windows_dll() {
    [ -f build/windows-i686/build.ninja ] || preset windows-i686
    cmake --build build/windows-i686 -j "$jobs" --target nimbrel >/dev/null
    dll=$PWD/build/windows-i686/bin/Nimbrel.dll
}

c_reference() {
    mkdir -p "$1"
    gcc -std=c99 -O1 -Wall -Wextra -Wpedantic -Wconversion -Werror -Iinclude \
        bindings/c-reference/nimbrel_results.c -o "$1/nimbrel_results" "$2" -Wl,-rpath,"${2%/*}"
    "$1/nimbrel_results" examples/devices/*.txt bindings/c-reference/devices/*.txt >"$1/results.txt"
    build/gcc/tests/support/nimbrel_layout_dump >"$1/layout.txt"
    build/gcc/tests/win32/pe/pe_exports "$3" >"$1/exports.txt"
    echo "$version" >"$1/version.txt"
}
