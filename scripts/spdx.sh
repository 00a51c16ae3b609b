#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX licence identifiers at the top of every tracked source, script and
# build file.
#
#   scripts/spdx.sh [FILE...]        lists the files that lack the line and
#                                    exits 1 if there are any
#   scripts/spdx.sh --fix [FILE...]  writes the line into them
#
# Without FILE it takes every tracked file (every file, without git).  The
# line goes first, or after a shebang, an XML declaration or a Python
# coding line, in the file's own comment syntax and with its line ends.
# Data keeps its bytes and is exempt by the list below: fixtures,
# baselines, expected outputs, fuzz seeds and dictionaries, example device
# texts, JSON (which has no comments), documentation and the licence, and
# the Debian files whose format has no comments (changelog, source/format)
# or that state the licence themselves (copyright).
set -euo pipefail
cd "$(dirname "$0")/.."

license=MIT
identifier="SPDX-License-Identifier: $license"

# Paths that get no line, as bash patterns ('*' also matches '/').
exempt=(
    LICENSE '*.md' '*.json'
    '*/fixtures/*' '*/baselines/*' '*/expected/*' '*/corpus/*' '*/testdata/*'
    'fuzz/*.dict' 'examples/devices/*' 'bindings/c-reference/devices/*'
    'abi/*.abi' 'abi/*.exports'
    scripts/source-date-epoch
    '*debian/changelog' '*debian/source/format' debian/copyright
    '*.png' '*.ico' '*.jpg' '*.svg' '*.gz' '*.zip'
)

# comment_style FILE: prints "#", "//", "/*", ";", ".\"" or "<!--", or
# nothing when no style is known for the file.
comment_style() {
    case ${1##*/} in
        *.c | *.h | *.map) echo '/*' ;;
        *.cpp | *.hpp | *.cc | *.cs | *.rc | *.pas | *.pp | *.lpr | *.inc) echo '//' ;;
        *.sh | *.py | *.cmake | *.cmake.in | CMakeLists.txt | *.pc.in | *.toml | *.yml | *.cfg | \
            *.mk | Makefile | .git* | .clang-* | requirements*.txt) echo '#' ;;
        *.def) echo ';' ;;
        *.[1-8] | *.[1-8].in) echo '.\"' ;;
        *.xml | *.csproj | *.props | *.targets | *.lpi) echo '<!--' ;;
        *) case $1 in
               .cppcheck/*.txt | *completion* | *debian/control | debian/*.install | \
                   debian/*.examples | debian/*.symbols | debian/source/lintian-overrides) echo '#' ;;
               *) if head -c 2 "$1" | grep -q '^#!'; then echo '#'; fi ;;
           esac ;;
    esac
}

spdx_line() {
    case $1 in
        '/*') echo "/* $identifier */" ;;
        '<!--') echo "<!-- $identifier -->" ;;
        *) echo "$1 $identifier" ;;
    esac
}

is_exempt() {
    local pattern
    for pattern in "${exempt[@]}"; do
        # shellcheck disable=SC2053  # the pattern is a glob on purpose
        [[ $1 == $pattern ]] && return 0
    done
    return 1
}

# insert FILE LINE: after a shebang, XML declaration or coding line, else
# first; with CRLF when the file's first line ends so.  The file keeps its
# mode; only its bytes change.
insert() {
    local f=$1 after=0 first second eol="" tmp
    first=$(head -n 1 "$f")
    second=$(sed -n 2p "$f")
    [[ $first == *$'\r' ]] && eol=$'\r'
    if [[ $first == '#!'* || $first == '<?xml'* ]]; then
        after=1
        [[ $second == *coding[:=]* ]] && after=2
    elif [[ $first == *coding[:=]* ]]; then
        after=1
    fi
    tmp=$(mktemp)
    { head -n "$after" "$f"; printf '%s%s\n' "$2" "$eol"; tail -n +"$((after + 1))" "$f"; } >"$tmp"
    cat "$tmp" >"$f"
    rm -f "$tmp"
}

fix=0
[ "${1:-}" != --fix ] || { fix=1; shift; }
if [ $# -gt 0 ]; then
    files=("$@")
elif git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files)
else
    mapfile -t files < <(find . -type f -not -path './build/*' -printf '%P\n' | LC_ALL=C sort)
fi

lacking=() unknown=()
for f in "${files[@]}"; do
    [ -f "$f" ] && [ ! -L "$f" ] && [ -s "$f" ] || continue
    is_exempt "$f" || head -n 5 "$f" | grep -q 'SPDX-License-Identifier:' && continue
    style=$(comment_style "$f")
    if [ -z "$style" ]; then
        unknown+=("$f")
    elif [ $fix -eq 1 ]; then
        insert "$f" "$(spdx_line "$style")"
        echo "spdx: added to $f"
    else
        lacking+=("$f")
    fi
done

status=0
if [ ${#lacking[@]} -gt 0 ]; then
    printf 'spdx: no SPDX line: %s\n' "${lacking[@]}"
    echo "spdx: ${#lacking[@]} files lack the line (scripts/spdx.sh --fix adds it)"
    status=1
fi
if [ ${#unknown[@]} -gt 0 ]; then
    printf 'spdx: no comment syntax known for %s\n' "${unknown[@]}"
    echo "spdx: add their syntax or an exemption to scripts/spdx.sh"
    status=1
fi
[ $status -ne 0 ] || echo "spdx: every source, script and build file has its SPDX line"
exit $status
