#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release artefacts of this tree into build/packages/:
#   nimbrel-VERSION-win32.zip      the DLL, import libraries, .def files,
#                                  header and notes for Windows hosts
#   libnimbrel4_VERSION-1_ARCH.deb, libnimbrel-dev_..., nimbrel-tools_...
#                                  the Debian packages
#   nimbrel-VERSION.tar.gz         the source, from git archive
#   SHA256SUMS                     over all of them
#
# Usage: scripts/package.sh [--out DIR] [--build DIR]
#
# Both builds are cmake --install of the presets (gcc for Linux,
# windows-i686 for the DLL) with the tests, examples and benchmarks off,
# so whatever the install rules put into bin/, lib/, include/ and share/
# is what ships.  The builds keep their trees in build/release/ (the
# unstripped library there is what the ABI guard reads).
#
# Every date in the artefacts is SOURCE_DATE_EPOCH: taken from the
# environment, else from scripts/source-date-epoch (filled in by git
# archive), else from the commit.  With the compiler flags of
# cmake/NimbrelReproducible.cmake, two runs on the same commit give the same
# bytes in whatever folder they run.  A tree without git (an unpacked
# source tarball) makes every artefact but the tarball itself.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh" package
root=$PWD

out=$root/build/packages
work=$root/build/release
while [ $# -gt 0 ]; do
    case $1 in
        --out) out=$(realpath -m "$2"); shift 2 ;;
        --build) work=$(realpath -m "$2"); shift 2 ;;
        *) echo "usage: scripts/package.sh [--out DIR] [--build DIR]" >&2; exit 64 ;;
    esac
done

# Nothing of this machine's settings may reach the artefacts.
export TZ=UTC LC_ALL=C
umask 022

[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
major=${version%%.*}
debian_revision=1
debian_version=$version-$debian_revision
maintainer=${NIMBREL_MAINTAINER:-"Nimbrel developers <nimbrel@example.org>"}

have_git=0
# Only this tree's own repository counts, not one it happens to lie in.
if command -v git >/dev/null &&
   [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    have_git=1
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    stamp=$(cat scripts/source-date-epoch 2>/dev/null || true)
    if [[ $stamp =~ ^[0-9]+$ ]]; then
        SOURCE_DATE_EPOCH=$stamp
    elif [ $have_git -eq 1 ]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
    else
        echo "package: no SOURCE_DATE_EPOCH: not a git tree and scripts/source-date-epoch is not filled in" >&2
        exit 1
    fi
fi
export SOURCE_DATE_EPOCH
if [ $have_git -eq 1 ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "package: warning: the tree has uncommitted changes; the tarball holds the commit only" >&2
fi

lean=(-DNIMBREL_BUILD_TESTS=OFF -DNIMBREL_BUILD_EXAMPLES=OFF -DNIMBREL_BUILD_BENCHMARKS=OFF
      -DNIMBREL_BUILD_FUZZERS=OFF)

# fix_tree DIR: owners and dates that do not depend on this machine or run.
fix_tree() {
    find "$1" -type d -exec chmod 0755 {} +
    find "$1" -type f ! -perm -u+x -exec chmod 0644 {} +
    find "$1" -type f -perm -u+x -exec chmod 0755 {} +
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# --- Builds -------------------------------------------------------------------
echo "package: Nimbrel $version, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
# Fresh build folders: no cache entry of an earlier run may reach this one.
rm -rf "$out" "$work"/{linux,windows,stage-linux,stage-windows,deb,zip,shlibdeps} \
       "$work"/{copyright,changelog.Debian}
mkdir -p "$work" "$out"

# Linux: installed under /usr, as the Debian packages hold it; no run path
# (the system's loader finds the library in the multiarch folder); Debian's
# hardening: fortified string functions, stack protector, read-only
# relocations bound at load time.
hardening="-D_FORTIFY_SOURCE=2 -fstack-protector-strong"
cmake --preset gcc -B "$work/linux" "${lean[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_SKIP_RPATH=ON -DCMAKE_C_FLAGS="$hardening" -DCMAKE_CXX_FLAGS="$hardening" \
      -DCMAKE_SHARED_LINKER_FLAGS=-Wl,-z,relro,-z,now \
      -DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now >/dev/null
cmake --build "$work/linux" -j "$jobs"
DESTDIR="$work/stage-linux" cmake --install "$work/linux" >/dev/null

# Windows: linked stripped (-s), since a later strip would write a new PE
# time stamp.  The -s goes into the build type's flags: the general ones
# hold the toolchain's -static.  The preset's output folder is its own
# build folder's, so it is pointed at this one.
cmake --preset windows-i686 -B "$work/windows" "${lean[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$work/windows/bin" \
      -DCMAKE_SHARED_LINKER_FLAGS_RELWITHDEBINFO=-s \
      -DCMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO=-s >/dev/null
cmake --build "$work/windows" -j "$jobs"
cmake --install "$work/windows" --prefix "$work/stage-windows" >/dev/null

# Tracked files of a folder (all files without git), relative to the root.
source_files() {
    if [ $have_git -eq 1 ]; then
        git ls-files -- "$@"
    else
        find "$@" -type f 2>/dev/null | LC_ALL=C sort
    fi
}

# --- Windows zip --------------------------------------------------------------
zip_name=nimbrel-$version-win32
zip_root=$work/zip/$zip_name
mkdir -p "$zip_root/bin" "$zip_root/lib" "$zip_root/include"
win=$work/stage-windows
# copy_tree FROM TO FIND-TESTS...: the files under FROM that pass the
# tests, at the same places under TO.
copy_tree() {
    local from=$1 to=$2 f
    shift 2
    (cd "$from" && find . -type f "$@" -printf '%P\n') | while read -r f; do
        mkdir -p "$to/$(dirname "$f")"
        cp "$from/$f" "$to/$f"
    done
}
copy_tree "$win/bin" "$zip_root/bin"
# lib/: the import libraries and the .def files; the MinGW static library
# and the CMake and pkg-config files are for builds on this machine only.
copy_tree "$win/lib" "$zip_root/lib" ! -name 'lib*_static.a' ! -path './cmake/*' \
          ! -path './pkgconfig/*'
cp "$win/include/nimbrel.h" "$zip_root/include/"
cp README.md LICENSE CHANGELOG.md "$zip_root/"
cp abi/README.md "$zip_root/ABI.md"
cp win32/README.md "$zip_root/README-win32.md"
if [ -d bindings ]; then
    source_files bindings | while read -r f; do
        mkdir -p "$zip_root/$(dirname "$f")"
        cp "$f" "$zip_root/$f"
    done
fi
ls "$zip_root"/bin/Nimbrel.dll "$zip_root"/lib/*.def >/dev/null
fix_tree "$work/zip"
(cd "$work/zip" && find "$zip_name" | LC_ALL=C sort | zip -X -q -@ "$out/$zip_name.zip")
echo "package: $zip_name.zip"

# --- Debian packages ----------------------------------------------------------
arch=$(dpkg --print-architecture)
lin=$work/stage-linux
multiarch_lib=$(cd "$lin" && ls -d usr/lib/*/libnimbrel.so."$version" | head -n 1)
libdir=$(dirname "$multiarch_lib")
deb=$work/deb
changelog_date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")

# claim PACKAGE PATH...: moves installed paths (relative to the stage) into
# a package's tree.
claim() {
    local package=$1 path
    shift
    for path in "$@"; do
        [ -e "$lin/$path" ] || [ -L "$lin/$path" ] || continue
        mkdir -p "$deb/$package/$(dirname "$path")"
        mv "$lin/$path" "$deb/$package/$path"
    done
}

claim "libnimbrel$major" "$libdir/libnimbrel.so.$major" "$libdir/libnimbrel.so.$version"
claim libnimbrel-dev usr/include "$libdir/libnimbrel.so" "$libdir/libnimbrel.a" \
      "$libdir/cmake" "$libdir/pkgconfig"
claim nimbrel-tools usr/bin usr/share/man usr/share/bash-completion
leftover=$(find "$lin" -not -type d | sed "s|^$lin/||" | LC_ALL=C sort)
if [ -n "$leftover" ]; then
    echo "package: warning: installed but in no Debian package:" >&2
    printf '  %s\n' "$leftover" >&2
fi

# Stripped the way Debian's helpers strip; the build tree keeps the
# unstripped copies.
find "$deb" -type f \( -name '*.so.*' -o -path '*/usr/bin/*' \) \
     -exec strip --strip-unneeded --remove-section=.comment --remove-section=.note {} +
find "$deb" -type f -name '*.a' \
     -exec strip --strip-debug --remove-section=.comment --remove-section=.note \
                 --enable-deterministic-archives {} +
# Manual pages are compressed in a Debian package.
find "$deb" -path '*/share/man/*' -type f ! -name '*.gz' -exec gzip -9n {} +

# The metadata every package carries in /usr/share/doc.
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: nimbrel"
    echo
    echo "Files: *"
    echo "Copyright: $(date -u -d "@$SOURCE_DATE_EPOCH" +%Y) The Nimbrel developers"
    echo "License: MIT"
    sed -n '/^Permission is hereby granted/,$p' LICENSE | sed 's/^$/./; s/^/ /'
} >"$work/copyright"
{
    echo "nimbrel ($debian_version) unstable; urgency=medium"
    echo
    echo "  * Release $version; see /usr/share/doc/libnimbrel$major/changelog.gz."
    echo
    echo " -- $maintainer  $changelog_date"
} >"$work/changelog.Debian"

# The symbols the shared library exports, for dpkg-shlibdeps of the
# packages built against it.
symbols_of_library() {
    echo "libnimbrel.so.$major libnimbrel$major #MINVER#"
    echo "* Build-Depends-Package: libnimbrel-dev"
    nm -D --defined-only "$deb/libnimbrel$major/$libdir/libnimbrel.so.$version" |
        awk '$2 == "T" { print " " $3 " " v }' v="$version" | LC_ALL=C sort
}

# Dependencies from the ELF files' needs, libnimbrel's through its shlibs.
shlibs_depends() {
    local package=$1 files
    mapfile -t files < <(find "$deb/$package" -type f \( -name '*.so.*' -o -path '*/usr/bin/*' \))
    [ ${#files[@]} -gt 0 ] || return 0
    local dir=$work/shlibdeps
    rm -rf "$dir"
    mkdir -p "$dir/debian"
    printf 'Source: nimbrel\n\nPackage: %s\nArchitecture: any\n' "$package" >"$dir/debian/control"
    echo "libnimbrel $major libnimbrel$major (>= $version)" >"$dir/debian/shlibs.local"
    if ! (cd "$dir" && dpkg-shlibdeps -O -l"$deb/libnimbrel$major/$libdir" "${files[@]}" \
              >"$dir/substvars" 2>"$dir/log"); then
        cat "$dir/log" >&2
        echo "package: dpkg-shlibdeps failed for $package" >&2
        return 1
    fi
    sed -n 's/^shlibs:Depends=//p' "$dir/substvars"
}

# make_deb PACKAGE SECTION DEPENDS SUMMARY DESCRIPTION
make_deb() {
    local package=$1 section=$2 depends=$3 summary=$4 description=$5
    local tree=$deb/$package doc=$deb/$package/usr/share/doc/$package
    mkdir -p "$doc" "$tree/DEBIAN"
    cp "$work/copyright" "$doc/copyright"
    gzip -9n <"$work/changelog.Debian" >"$doc/changelog.Debian.gz"
    gzip -9n <CHANGELOG.md >"$doc/changelog.gz"
    local shlibs
    shlibs=$(shlibs_depends "$package")
    [ -z "$shlibs" ] || depends=${depends:+$depends, }$shlibs
    {
        echo "Package: $package"
        echo "Source: nimbrel"
        echo "Version: $debian_version"
        echo "Architecture: $arch"
        [ "$package" = nimbrel-tools ] && echo "Multi-Arch: foreign" || echo "Multi-Arch: same"
        echo "Maintainer: $maintainer"
        echo "Installed-Size: $(du -sk --apparent-size --exclude=DEBIAN "$tree" | cut -f1)"
        [ -z "$depends" ] || echo "Depends: $depends"
        echo "Section: $section"
        echo "Priority: optional"
        echo "Description: $summary"
        echo "$description" | fold -s -w 72 | sed 's/ *$//; s/^/ /'
    } >"$tree/DEBIAN/control"
    if [ "$package" = "libnimbrel$major" ]; then
        echo "libnimbrel $major libnimbrel$major (>= $version)" >"$tree/DEBIAN/shlibs"
        symbols_of_library >"$tree/DEBIAN/symbols"
        echo "activate-noawait ldconfig" >"$tree/DEBIAN/triggers"
    fi
    (cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
         xargs -0 -r md5sum >DEBIAN/md5sums)
    fix_tree "$tree"
    dpkg-deb --root-owner-group -Zxz --build "$tree" \
        "$out/${package}_${debian_version}_$arch.deb" >/dev/null
    echo "package: ${package}_${debian_version}_$arch.deb"
}

common="Nimbrel tells a host application for network video devices what a device \
is and how to talk to it: it parses a device's key=value system information into a \
fixed C record and maps a model to its device family's counts, codec masks and HTTP \
paths, from tables compiled into the library."
make_deb "libnimbrel$major" libs "" \
    "network video device description library" \
    "$common"$'\n'"This package holds the shared library."
make_deb libnimbrel-dev libdevel "libnimbrel$major (= $debian_version)" \
    "network video device description library (development files)" \
    "$common"$'\n'"This package holds the header, the static library, the CMake package and the pkg-config file."
make_deb nimbrel-tools utils "" \
    "command-line tool for the Nimbrel device description library" \
    "$common"$'\n'"This package holds the nimbrel tool, which parses device texts, looks models up and lists the catalogue from a shell."

# --- Source tarball -----------------------------------------------------------
if [ $have_git -eq 1 ]; then
    git archive --format=tar --prefix="nimbrel-$version/" HEAD | gzip -9n >"$out/nimbrel-$version.tar.gz"
    echo "package: nimbrel-$version.tar.gz"
else
    echo "package: no git here: no source tarball"
fi

# --- Checksums ----------------------------------------------------------------
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
     xargs sha256sum >SHA256SUMS)
echo "package: artefacts in $out"
(cd "$out" && cat SHA256SUMS)
