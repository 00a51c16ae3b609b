#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tests of an installed Nimbrel, each STEP in turn:
#   installed_package.sh STEP...
# ctest runs each step as Package.STEP on a fresh prefix of the build tree
# (tests/package/CMakeLists.txt); the release stage runs all but install
# on /usr after dpkg -i.
#   install      installs BUILD_DIR into PREFIX, afresh
#   layout       the installed files, links, SONAME, header and tool
#   pkgconfig    a C host through pkg-config
#   findpackage  C++ hosts through find_package, shared and static
#   static       no C++ runtime name among the archive's undefined symbols;
#                C hosts linked by the C compiler alone: through pkg-config
#                --static (the archive into a dynamic program, and fully
#                static) and through find_package in a C-only project
#   version      which versions find_package accepts
# Every host prints the file its Nimbrel functions came from: the installed
# library, or the host itself when linked statically; never the build tree.
#
# From the environment: PREFIX, LIBDIR (under PREFIX), VERSION, WORK (a
# scratch folder); BINDIR and INCLUDEDIR (bin and include by default);
# BUILD_DIR, the build tree the install step installs and the tool must not
# name; CMAKE, READELF, NM, PKG_CONFIG; the hosts' CC, CXX, CFLAGS, CXXFLAGS
# and LDFLAGS, which cmake takes from the environment as well, with
# CMAKE_BUILD_TYPE and CMAKE_GENERATOR.
set -Eeuo pipefail
: "${PREFIX:?}" "${LIBDIR:?}" "${VERSION:?}" "${WORK:?}"
[ $# -gt 0 ] || { echo "usage: $0 STEP..." >&2; exit 2; }
# A command that fails outside a check still names itself.
trap 'echo "package: FAILED at line $LINENO: $BASH_COMMAND" >&2' ERR
# The C locale, so that sort orders as comm expects.
export LC_ALL=C CC=${CC:-cc} CXX=${CXX:-c++}
CMAKE=${CMAKE:-cmake} READELF=${READELF:-readelf} NM=${NM:-nm} PKG_CONFIG=${PKG_CONFIG:-pkg-config}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
libdir=$PREFIX/$LIBDIR
major=${VERSION%%.*}
library=$libdir/libnimbrel.so.$major
tool=$PREFIX/${BINDIR:-bin}/nimbrel
includedir=$PREFIX/${INCLUDEDIR:-include}
read -ra cflags <<<"${CFLAGS:-}"
read -ra ldflags <<<"${LDFLAGS:-}"
report=$(printf 'version %s\nmodel KM5475-VS04 host yard-server video 1\nfamily KM5475-VS04 cameras 4 media /cgi-bin/video.jpg' "$VERSION")
# Hosts find a system install unaided, as users' hosts do; a prefix
# through PKG_CONFIG_LIBDIR and CMAKE_PREFIX_PATH alone, and at run time,
# when linked through pkg-config, through LD_LIBRARY_PATH.
pkg_config_env=(-u PKG_CONFIG_PATH -u PKG_CONFIG_LIBDIR) prefix_path=() loader_path=()
if [ "$PREFIX" != /usr ]; then
    pkg_config_env=(-u PKG_CONFIG_PATH "PKG_CONFIG_LIBDIR=$libdir/pkgconfig")
    prefix_path=("-DCMAKE_PREFIX_PATH=$PREFIX")
    loader_path=("LD_LIBRARY_PATH=$libdir")
fi

# fail WHAT [OUTPUT]: shows OUTPUT, then fails naming WHAT.
fail() {
    [ -z "${2:-}" ] || echo "$2" >&2
    echo "package: FAILED: $1" >&2
    exit 1
}

# run COMMAND...: runs COMMAND with its output into $log, shown when it fails.
run() {
    "$@" >"$log" 2>&1 || { local status=$?; cat "$log" >&2; fail "failed ($status): $*"; }
}

# same_file ACTUAL EXPECTED WHAT [OUTPUT]: both name one file once links are
# resolved (an empty ACTUAL never does), else fails with WHAT.
same_file() {
    if [ -z "$1" ] || [ "$(realpath -m "$1")" != "$(realpath -m "$2")" ]; then fail "$3" "${4:-}"; fi
}

# same_text WHAT EXPECTED FILE: FILE holds EXPECTED and a newline, byte for byte.
same_text() {
    diff -u --label expected --label printed <(printf '%s\n' "$2") "$3" >&2 ||
        fail "$1 printed the lines marked + above, expected those marked -"
}

# check_host NAME PROGRAM EXPECTED_LIBRARY [VAR=VALUE...]: runs PROGRAM with
# no LD_LIBRARY_PATH but the one given; its first line names the file its
# Nimbrel functions came from, which must be EXPECTED_LIBRARY, and the rest
# is its report.
check_host() {
    local name=$1 program=$2 expected=$3 out=$WORK/${2##*/}.out from
    shift 3
    env -u LD_LIBRARY_PATH "$@" "$program" >"$out" || fail "$name: $program exited with $?" "$(cat "$out")"
    from=$(sed -n '1s/^loaded from //p' "$out")
    same_file "$from" "$expected" "$name: Nimbrel came from '$from', expected $expected"
    same_text "$name" "$report" <(tail -n +2 "$out")
    echo "package: $name: ok, Nimbrel from $from"
}

# check_static_host NAME PROGRAM: a host linked with the archive has the
# Nimbrel functions in itself and needs no shared libnimbrel.
check_static_host() {
    check_host "$1" "$2" "$2"
    local dynamic
    dynamic=$("$READELF" -d "$2")
    if grep -q libnimbrel <<<"$dynamic"; then fail "$1 depends on a shared Nimbrel" "$dynamic"; fi
}

expect_link() {
    [ -L "$1" ] || fail "not a symbolic link: $1"
    [ "$(readlink "$1")" = "$2" ] || fail "$1 points to '$(readlink "$1")', expected '$2'"
}

# pkg_config ARGS...: pkg-config ARGS nimbrel, searching as a host does.
pkg_config() {
    command -v "$PKG_CONFIG" >/dev/null || fail "pkg-config is not installed (scripts/deps.sh tool installs it)"
    env "${pkg_config_env[@]}" "$PKG_CONFIG" "$@" nimbrel
}

# build_c OUTPUT ARGS...: the C host as WORK/OUTPUT, ARGS after the source
# and the linker flags.
build_c() {
    local output=$WORK/$1
    shift
    run "$CC" -std=c99 -Wall -Wextra -Wpedantic -Wconversion -Werror "${cflags[@]}" \
        "$source_dir/tests/package/consumer.c" -o "$output" "${ldflags[@]}" "$@"
}

# configure FOLDER: configures the host project tests/package/FOLDER in
# WORK/FOLDER (with no package registry).
configure() {
    rm -rf "${WORK:?}/$1"
    run "$CMAKE" -S "$source_dir/tests/package/$1" -B "$WORK/$1" "${prefix_path[@]}" \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
}

# version_accepted REQUESTED: find_package(Nimbrel REQUESTED) in the
# installed package's folder alone succeeds.
version_accepted() {
    rm -rf "${WORK:?}/version_$1"
    "$CMAKE" -S "$source_dir/tests/package/version_check" -B "$WORK/version_$1" \
        "-DNIMBREL_REQUESTED_VERSION=$1" "-DNIMBREL_PACKAGE_DIR=$libdir/cmake/Nimbrel" >"$log" 2>&1
}

mkdir -p "$WORK"
for step in "$@"; do
    log=$WORK/$step.log
    case $step in
    install)
        [[ $PREFIX == "${BUILD_DIR:?}"/* ]] || fail "install: PREFIX $PREFIX is not inside BUILD_DIR"
        rm -rf "$PREFIX" "$WORK"
        mkdir -p "$WORK"
        run "$CMAKE" --install "$BUILD_DIR" --prefix "$PREFIX" ${CMAKE_BUILD_TYPE:+--config "$CMAKE_BUILD_TYPE"}
        ;;
    layout)
        expect_link "$libdir/libnimbrel.so" "libnimbrel.so.$major"
        expect_link "$library" "libnimbrel.so.$VERSION"
        package=$libdir/cmake/Nimbrel/Nimbrel
        for file in "$libdir/libnimbrel.so.$VERSION" "$libdir/libnimbrel.a" "$tool" \
                    "$package"{Config,ConfigVersion,Targets}.cmake "$libdir/pkgconfig/nimbrel.pc" \
                    "$includedir/nimbrel.h"; do
            [ -f "$file" ] || fail "not installed: $file"
        done
        cmp "$includedir/nimbrel.h" "$source_dir/include/nimbrel.h" >&2 ||
            fail "the installed nimbrel.h differs from include/nimbrel.h"

        # Hosts load the library by its SONAME, which follows the major version.
        dynamic=$("$READELF" -d "$libdir/libnimbrel.so.$VERSION")
        grep -q "(SONAME).*\[libnimbrel\.so\.$major\]" <<<"$dynamic" ||
            fail "the SONAME of the installed library is not libnimbrel.so.$major" "$dynamic"

        # The installed tool runs with no help from the environment and
        # loads the installed library, not the build tree's.
        dynamic=$("$READELF" -d "$tool")
        if [ -n "${BUILD_DIR:-}" ] && grep -qF "$BUILD_DIR" <<<"$dynamic"; then
            fail "the installed tool still refers to the build tree $BUILD_DIR" "$dynamic"
        fi
        env -u LD_LIBRARY_PATH LD_DEBUG=libs "$tool" version >"$WORK/tool.out" 2>"$log" ||
            fail "$tool version exited with $?" "$(cat "$WORK/tool.out" "$log")"
        same_text "$tool version" "$(printf 'nimbrel %s\nlibrary %s' "$VERSION" "$VERSION")" "$WORK/tool.out"
        loaded=$(sed -n "s|.*calling init: \(.*/libnimbrel\.so\.$major\)$|\1|p" "$log")
        same_file "$loaded" "$library" "the installed tool loaded '$loaded', not $library" "$(cat "$log")"
        ;;
    pkgconfig)
        modversion=$(pkg_config --modversion)
        [ "$modversion" = "$VERSION" ] || fail "pkg-config reports version '$modversion', expected $VERSION"
        pc_includedir=$(pkg_config --variable=includedir)
        same_file "$pc_includedir" "$includedir" "nimbrel.pc names $pc_includedir, not $includedir"
        read -ra pc <<<"$(pkg_config --cflags --libs)"
        build_c c_pkgconfig "${pc[@]}" -ldl
        check_host "C host (pkg-config)" "$WORK/c_pkgconfig" "$library" "${loader_path[@]}"
        ;;
    findpackage)
        configure consumer_cxx
        # find_package keeps the folder it took the package from in the cache.
        nimbrel_dir=$(sed -n 's/^Nimbrel_DIR:PATH=//p' "$WORK/consumer_cxx/CMakeCache.txt")
        same_file "$nimbrel_dir" "$libdir/cmake/Nimbrel" \
            "find_package took Nimbrel from $nimbrel_dir, not $libdir/cmake/Nimbrel"
        run "$CMAKE" --build "$WORK/consumer_cxx"
        # The shared host finds the library through the run path CMake
        # gives it from the imported target; the static one carries its own.
        check_host "C++ host (Nimbrel::nimbrel)" "$WORK/consumer_cxx/consumer_shared" "$library"
        check_static_host "C++ host (Nimbrel::nimbrel_static)" "$WORK/consumer_cxx/consumer_static"
        ;;
    static)
        # Undefined symbols of the archive's members that name the C++
        # runtime, less those the archive defines itself.  Names are
        # matched mangled: the archive's own functions demangle with std::
        # in their parameter lists.
        undefined=$("$NM" --undefined-only --format=posix "$libdir/libnimbrel.a")
        defined=$("$NM" --defined-only --format=posix "$libdir/libnimbrel.a")
        runtime=$(comm -23 \
            <(awk '$2 ~ /^[Uw]$/ && $1 ~ /^(_ZSt|_ZNSt|_ZNKSt|__cxa|__gxx|_Unwind|_Znw|_Zna|_Zdl|_Zda)/ {print $1}' \
                  <<<"$undefined" | sort -u) \
            <(awk '$2 ~ /^[A-Za-z]$/ {print $1}' <<<"$defined" | sort -u))
        [ -z "$runtime" ] || fail "libnimbrel.a refers to the C++ runtime (the names above)" "$runtime"
        echo "package: libnimbrel.a: no C++ runtime name among its undefined symbols"

        # Through pkg-config --static, with the C compiler and no -lstdc++:
        # the archive into a dynamic program, and fully static unless the
        # build is sanitized (the sanitizer runtimes link only into
        # dynamic programs).
        read -ra pc <<<"$(pkg_config --static --cflags --libs)"
        build_c c_archive -Wl,-Bstatic "${pc[@]}" -Wl,-Bdynamic -ldl
        check_static_host "C host (pkg-config --static, the archive)" "$WORK/c_archive"
        if [[ "${CFLAGS:-} ${LDFLAGS:-}" == *-fsanitize* ]]; then
            echo "package: sanitized build: no fully static host"
        else
            build_c c_fully_static -DNIMBREL_CONSUMER_FULLY_STATIC -static "${pc[@]}"
            # No program interpreter and no shared library it needs.
            headers=$("$READELF" -l -d "$WORK/c_fully_static")
            if grep -qE 'INTERP|NEEDED' <<<"$headers"; then
                fail "the pkg-config --static host is not fully static" "$headers"
            fi
            check_static_host "C host (pkg-config --static, fully static)" "$WORK/c_fully_static"
        fi

        # Through find_package in a project that enables C only.
        configure consumer_c
        run "$CMAKE" --build "$WORK/consumer_c" --verbose
        if grep -E 'stdc\+\+|[+][+] ' "$log" >&2; then fail "the C-only host was linked with C++ (the lines above)"; fi
        check_static_host "C host (find_package, LANGUAGES C)" "$WORK/consumer_c/consumer_c_static"
        ;;
    version)
        # Same major version, no newer than the installed one: accepted.
        IFS=. read -r _ minor patch tweak <<<"$VERSION"
        for requested in "$major" "$major.0" "$major.$minor" "$VERSION"; do
            version_accepted "$requested" ||
                fail "find_package(Nimbrel $requested) was refused by the package of $VERSION" "$(cat "$log")"
        done
        for requested in "$((major - 1))" "$major.$minor.$patch.$((tweak + 1))" "$major.$((minor + 1))" "$((major + 1))"; do
            ! version_accepted "$requested" ||
                fail "find_package(Nimbrel $requested) was accepted by the package of $VERSION"
        done
        ;;
    *) fail "unknown step '$step' (install, layout, pkgconfig, findpackage, static, version)" ;;
    esac
    echo "package: $step: passed"
done
