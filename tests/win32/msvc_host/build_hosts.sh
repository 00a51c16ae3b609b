#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the MSVC-ABI host as a Visual Studio C project builds it, with
# LLVM 14 in place of Microsoft's tools: msvc_host.c and the shared cases
# compiled by clang-cl for i686-pc-windows-msvc, then linked by lld-link
# at its defaults (/SAFESEH on for x86), with no C runtime, once against
# each import library:
#   msvc_host_lib.exe    Nimbrel.lib, the shipped one (written by lld-link)
#   msvc_host_dll_a.exe  libNimbrel.dll.a, the shipped one (written by GNU ld)
#   msvc_host_def.exe    Nimbrel-from-def.lib, made here from
#                        Nimbrel.msvc.def as lib /def:Nimbrel.msvc.def makes it
# kernel32 comes from an import library made here from kernel32.def.
#
# Usage: build_hosts.sh LLVM_BIN WORK OUT WERROR SOURCE_DIR NIMBREL_LIB DLL_A SOURCES...
set -eu
llvm=$1 work=$2 out=$3 werror=$4 top=$5 nimbrel_lib=$6 dll_a=$7
shift 7
here=$(dirname "$0")
mkdir -p "$work" "$out"

wx=""
[ "$werror" = ON ] && wx=/WX
objects=""
for source in "$here/msvc_host.c" "$@"; do
    object=$work/$(basename "${source%.c}").obj
    "$llvm/clang-cl" --target=i686-pc-windows-msvc /nologo /c /O2 /GS- /Zl /X /W4 $wx \
        "-I$top/include" "-I$top/tests" "/Fo$object" -- "$source"
    objects="$objects $object"
done

"$llvm/llvm-dlltool" -m i386 -k -d "$here/kernel32.def" -l "$work/kernel32.lib"
"$llvm/lld-link" /nologo /machine:x86 "/def:$top/win32/Nimbrel.msvc.def" \
    "/out:$work/Nimbrel-from-def.lib"

for variant in lib dll_a def; do
    case $variant in
        lib) library=$nimbrel_lib ;;
        dll_a) library=$dll_a ;;
        def) library=$work/Nimbrel-from-def.lib ;;
    esac
    # shellcheck disable=SC2086  # the object list is words
    "$llvm/lld-link" /nologo /nodefaultlib /entry:HostMain /subsystem:console \
        $objects "$library" "$work/kernel32.lib" "/out:$out/msvc_host_$variant.exe"
done
