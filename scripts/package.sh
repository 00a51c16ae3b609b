#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release artefacts of this tree into build/packages/: the
# source tarball (git archive) and the Debian source package over it, the
# Debian packages with their -dbgsym packages, the Windows zip (the DLL and
# its debug file, import and static libraries, .def files, the CMake
# package, header, docs, schemas, examples and bindings), the Python wheels
# (manylinux and win32, the library inside) and sdist, the NuGet package
# with both native libraries, and SHA256SUMS over all of them.
#
# Usage: scripts/package.sh [--out DIR] [--build DIR]
#
# The builds keep their trees in build/release/ (the unstripped library
# there is what the ABI guard reads).  Every date in the artefacts is
# SOURCE_DATE_EPOCH: taken from the environment, else from
# scripts/source-date-epoch (filled in by git archive), else from the
# commit.  With the compiler flags of cmake/NimbrelReproducible.cmake, two
# runs on the same commit give the same bytes in whatever folder they run.
# A tree without git (an unpacked source tarball) makes every artefact but
# the tarball itself.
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
# The files that carry the version must carry this one: the ctest
# interface_binding_versions, run here without a build.
cmake -DVERSION="$version" -DSOURCE_DIR="$root" -P tests/interface/binding_versions.cmake >/dev/null
debian_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
# Where the project lives, for the NuGet package's repository field.
homepage=$(sed -n 's/^Homepage: //p' debian/control)
# The oldest glibc the Linux wheel's library runs with (a manylinux tag);
# scripts/release/check-manylinux.sh holds the library to it.
manylinux=manylinux_2_17_x86_64

have_git=0
# Only this tree's own repository counts, not one it happens to lie in.
if command -v git >/dev/null &&
   [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    have_git=1
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(cat scripts/source-date-epoch 2>/dev/null || true)
    if ! [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]]; then
        [ $have_git -eq 1 ] || { echo "package: no SOURCE_DATE_EPOCH: not a git tree and" \
                                      "scripts/source-date-epoch is not filled in" >&2; exit 1; }
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
    fi
fi
export SOURCE_DATE_EPOCH
if [ $have_git -eq 1 ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "package: warning: the tree has uncommitted changes; the tarball holds the commit only" >&2
fi

lean=(-DNIMBREL_BUILD_TESTS=OFF -DNIMBREL_BUILD_EXAMPLES=OFF -DNIMBREL_BUILD_BENCHMARKS=OFF
      -DNIMBREL_BUILD_FUZZERS=OFF)

# fix_tree DIR: modes and dates that do not depend on this machine or run.
fix_tree() {
    find "$1" -type d -exec chmod 0755 {} +
    find "$1" -type f ! -perm -u+x -exec chmod 0644 {} +
    find "$1" -type f -perm -u+x -exec chmod 0755 {} +
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# --- Source tarball -----------------------------------------------------------
echo "package: Nimbrel $version, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
# Fresh build folders: no cache entry of an earlier run may reach this one.
rm -rf "$out" "$work"/{debian,windows,stage-windows,zip,python,dotnet}
mkdir -p "$work" "$out"
tarball=
if [ $have_git -eq 1 ]; then
    tarball=$out/nimbrel-$version.tar.gz
    git archive --format=tar --prefix="nimbrel-$version/" HEAD | gzip -9n >"$tarball"
    echo "package: nimbrel-$version.tar.gz"
else
    echo "package: no git here: no source tarball and no Debian source package"
fi

# Tracked files of a folder (all files without git), relative to the root.
source_files() {
    if [ $have_git -eq 1 ]; then
        git ls-files -- "$@"
    else
        find "$@" -type f ! -path 'build/*' 2>/dev/null | sed 's|^\./||' | LC_ALL=C sort
    fi
}

# --- Debian packages ----------------------------------------------------------
# dpkg-buildpackage builds them from debian/ in a copy of the source (the
# tarball unpacked, when there is git, which dpkg-source also makes the
# source package of).  The .buildinfo and .changes files carry the build's
# date and stay in build/release/debian/.
debian=$work/debian
debian_source=$debian/nimbrel-$version
export DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
mkdir -p "$debian"
if [ -n "$tarball" ]; then
    tar -xzf "$tarball" -C "$debian"
    cp "$tarball" "$debian/nimbrel_$version.orig.tar.gz"
    logged "$debian/dpkg-source.log" "dpkg-source" env -C "$debian" dpkg-source -b "nimbrel-$version"
    cp "$debian/nimbrel_$version.orig.tar.gz" "$debian/nimbrel_$debian_version.dsc" \
       "$debian/nimbrel_$debian_version.debian.tar.xz" "$out/"
    echo "package: nimbrel_$debian_version.dsc"
else
    mkdir -p "$debian_source"
    find . -mindepth 1 -maxdepth 1 ! -name build ! -name .git -exec cp -r {} "$debian_source/" \;
fi
logged "$debian/dpkg-buildpackage.log" "dpkg-buildpackage" env -C "$debian_source" dpkg-buildpackage -us -uc -b
if grep -E '^dpkg-(shlibdeps|gensymbols).*warning' "$debian/dpkg-buildpackage.log" >&2; then
    echo "package: dpkg-buildpackage warned about the libraries' dependencies or symbols" >&2
    exit 1
fi
cp "$debian"/*.deb "$out/"
(cd "$debian" && ls ./*.deb | sed 's|^\./|package: |')
# The stripped library of libnimbrel4, which the wheels and the NuGet package carry.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
linux_library=$debian_source/debian/libnimbrel$major/usr/lib/$multiarch/libnimbrel.so.$version

# --- Windows build --------------------------------------------------------------
# cmake --install of the windows-i686 preset with the tests, examples and
# benchmarks off: whatever the install rules put into bin/, lib/, include/
# and share/ is what ships.  nimbrel.exe is linked stripped (-s; the -s
# goes into the build type's flags, the general ones hold the toolchain's
# -static).  The DLL is linked with its debug information, which then
# moves into Nimbrel.dll.debug: the DLL keeps only a .gnu_debuglink section
# naming that file (gdb loads it).  objcopy writes SOURCE_DATE_EPOCH into
# the PE time stamp, so it runs with 0, the stamp the linker wrote
# (--no-insert-timestamp).  The preset's output folder is its own build
# folder's, so it is pointed at this one.
cmake --preset windows-i686 -B "$work/windows" "${lean[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$work/windows/bin" \
      -DCMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO=-s >/dev/null
cmake --build "$work/windows" -j "$jobs"
cmake --install "$work/windows" --prefix "$work/stage-windows" >/dev/null
win=$work/stage-windows
(
    cd "$win/bin"
    SOURCE_DATE_EPOCH=0 i686-w64-mingw32-objcopy --only-keep-debug Nimbrel.dll Nimbrel.dll.debug
    SOURCE_DATE_EPOCH=0 i686-w64-mingw32-objcopy --strip-all --add-gnu-debuglink=Nimbrel.dll.debug \
        Nimbrel.dll
    chmod 0644 Nimbrel.dll.debug
)

# --- Windows zip --------------------------------------------------------------
# Everything README.md and the docs link to is in the zip, at the place the
# link names (scripts/release/check-md-links.py holds it to that).
zip_name=nimbrel-$version-win32
zip_root=$work/zip/$zip_name
mkdir -p "$zip_root/bin" "$zip_root/lib" "$zip_root/include"
# copy_listed FROM TO: the files named on standard input (relative to
# FROM), at the same places under TO.
copy_listed() {
    local f
    while read -r f; do
        mkdir -p "$2/$(dirname "$f")"
        cp "$1/$f" "$2/$f"
    done
}
# copy_tree FROM TO FIND-TESTS...: the files under FROM that pass the tests.
copy_tree() { (cd "$1" && find . -type f "${@:3}" -printf '%P\n') | copy_listed "$1" "$2"; }
# copy_sources FOLDER...: tracked files, at their places in the source.
copy_sources() { source_files "$@" | copy_listed . "$zip_root"; }
copy_tree "$win/bin" "$zip_root/bin"
# lib/: the import libraries, the .def files, the MinGW static library and
# the CMake package (the pkg-config file names this machine's compilers).
copy_tree "$win/lib" "$zip_root/lib" ! -path './pkgconfig/*'
cp "$win/include/nimbrel.h" "$zip_root/include/"
cp README.md LICENSE CHANGELOG.md "$zip_root/"
cp abi/README.md "$zip_root/ABI.md"
cp win32/README.md "$zip_root/README-win32.md"
copy_sources win32/README.md docs examples
[ ! -d bindings ] || copy_sources bindings
# And whatever else the Markdown files link to, at the place the link names
# (the links of what comes in are followed too).  A target that is not a
# tracked file stays missing, and the check below names it.
while :; do
    mapfile -t wanted < <(/usr/bin/python3 scripts/release/check-md-links.py --missing "$work/zip" |
                              sed -n "s|^$zip_name/||p")
    before=$(find "$zip_root" -type f | wc -l)
    [ ${#wanted[@]} -eq 0 ] || copy_sources "${wanted[@]}"
    [ "$(find "$zip_root" -type f | wc -l)" -gt "$before" ] || break
done
ls "$zip_root"/bin/Nimbrel.dll "$zip_root"/bin/Nimbrel.dll.debug "$zip_root"/lib/*.def \
   "$zip_root"/lib/cmake/Nimbrel/NimbrelConfig.cmake "$zip_root"/docs/*.schema.json >/dev/null
fix_tree "$work/zip"
(cd "$work/zip" && find "$zip_name" | LC_ALL=C sort | zip -X -q -nw -@ "$out/$zip_name.zip")
/usr/bin/python3 scripts/release/check-md-links.py "$out/$zip_name.zip"
echo "package: $zip_name.zip"

# --- Python -----------------------------------------------------------------------
# The binding with the library inside the package folder (where it looks
# first), built offline by Debian's python3-build (/usr/bin/python3) from a
# copy of bindings/python; bindings/python/setup.py tags the wheel
# py3-none-PLATFORM.  The sdist is the plain source; its tar.gz is written
# again with fixed owners, dates and order, since setuptools writes the
# time of the run into it.
python=$work/python
mkdir -p "$python/dist"
bash scripts/release/check-manylinux.sh "$manylinux" "$linux_library"
# python_wheel PLATFORM LIBRARY-FILE NAME-IN-PACKAGE
python_wheel() {
    local copy=$python/$1
    mkdir -p "$copy"
    (cd bindings/python && source_files . | grep -v '^tests/') | copy_listed bindings/python "$copy"
    [ -z "$2" ] || cp "$2" "$copy/src/nimbrel/$3"
    fix_tree "$copy"
    logged "$python/$1.log" "python3 -m build ($1)" env -C "$copy" NIMBREL_WHEEL_PLATFORM="$1" \
        /usr/bin/python3 -m build --no-isolation --skip-dependency-check --outdir "$python/dist" "$4" .
}
python_wheel "$manylinux" "$linux_library" libnimbrel.so.$major --wheel
python_wheel win32 "$win/bin/Nimbrel.dll" Nimbrel.dll --wheel
python_wheel sdist "" "" --sdist
cp "$python/dist/nimbrel-$version-py3-none-$manylinux.whl" \
   "$python/dist/nimbrel-$version-py3-none-win32.whl" "$out/"
mkdir -p "$python/sdist" "$out/python"
tar -xzf "$python/dist/nimbrel-$version.tar.gz" -C "$python/sdist"
fix_tree "$python/sdist"
tar -C "$python/sdist" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
    -cf - "nimbrel-$version" | gzip -9n >"$out/python/nimbrel-$version.tar.gz"
echo "package: nimbrel-$version-py3-none-$manylinux.whl, nimbrel-$version-py3-none-win32.whl, python/nimbrel-$version.tar.gz"

# --- NuGet ------------------------------------------------------------------------
# The assembly as scripts/check-bindings.sh builds it, with its XML
# documentation; scripts/release/nupkg.py writes the package (Debian's
# nuget cannot pack a licence expression) and makes the assembly's
# identity and time stamp depend on its content only.
dotnet=$work/dotnet
mkdir -p "$dotnet"
mcs -nologo -target:library -unsafe -optimize+ -warnaserror+ -warn:4 -nowarn:1591 \
    -pathmap:"$root"=. -doc:"$dotnet/Nimbrel.Net.xml" -out:"$dotnet/Nimbrel.Net.dll" \
    bindings/dotnet/src/*.cs
/usr/bin/python3 scripts/release/nupkg.py --version "$version" --repository "$homepage" \
    --assembly "$dotnet/Nimbrel.Net.dll" --documentation "$dotnet/Nimbrel.Net.xml" \
    --native win-x86="$win/bin/Nimbrel.dll" --native linux-x64="$linux_library":libnimbrel.so.$major \
    --readme bindings/dotnet/README.md --targets bindings/dotnet/Nimbrel.targets \
    --out "$out/Nimbrel.$version.nupkg"
echo "package: Nimbrel.$version.nupkg"

# --- Checksums ----------------------------------------------------------------
(cd "$out" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
     xargs sha256sum >SHA256SUMS)
echo "package: artefacts in $out"
(cd "$out" && cat SHA256SUMS)
