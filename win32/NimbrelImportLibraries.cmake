# SPDX-License-Identifier: MIT
# The import libraries and module-definition files that ship beside
# Nimbrel.dll (included from src/CMakeLists.txt for the Windows build):
#   libNimbrel.dll.a   MinGW-w64 hosts (GNU ld, -lNimbrel); written by the
#                      linker with the DLL, from Nimbrel.def
#   Nimbrel.lib        Visual Studio hosts (link.exe, lld-link); written by
#                      lld-link from Nimbrel.msvc.def
#   Nimbrel.def        the export table in GNU syntax, which links the DLL
#   Nimbrel.msvc.def   the export table in Microsoft's syntax, for
#                      lib /def:Nimbrel.msvc.def /machine:x86
# Both import libraries bind by decorated name (_Nimbrel_ParseSysInfo@8,
# ...), and both are accepted by either kind of linker at its defaults,
# /SAFESEH included.

set(NIMBREL_MSVC_DEF ${NIMBREL_WIN32_DIR}/Nimbrel.msvc.def)

# GNU ld writes the head and tail members of its import library (import
# tables, no code) without the @feat.00 marker of the function members,
# which an MSVC-compatible linker needs under /SAFESEH: the script adds it.
add_custom_command(TARGET nimbrel POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_LINKER_FILE:nimbrel> -DAR=${CMAKE_AR}
            -DNM=${CMAKE_NM} -DOBJCOPY=${CMAKE_OBJCOPY}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/import-library-members
            -P ${NIMBREL_WIN32_DIR}/mark-safeseh.cmake
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${NIMBREL_WIN32_DIR}/Nimbrel.def ${NIMBREL_MSVC_DEF}
            $<TARGET_FILE_DIR:nimbrel>
    VERBATIM)

# Nimbrel.lib binds by name: the Microsoft-syntax entries without NONAME
# (lld-link reads a decorated name as the import name, as Microsoft's
# tools do).  LLVM 14's llvm-lib has no /def, so lld-link writes it.
find_program(NIMBREL_LLD_LINK NAMES lld-link-14 lld-link
    PATHS /usr/lib/llvm-14/bin NO_CMAKE_FIND_ROOT_PATH)
if(NOT NIMBREL_LLD_LINK)
    message(WARNING "lld-link (Debian package lld-14) is missing: Nimbrel.lib, the import "
                    "library for Visual Studio hosts, is not written")
    return()
endif()
file(READ ${NIMBREL_MSVC_DEF} nimbrel_msvc_def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NIMBREL_MSVC_DEF})
string(REPLACE " NONAME" "" nimbrel_by_name_def "${nimbrel_msvc_def}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/Nimbrel.by-name.def
     CONTENT "${nimbrel_by_name_def}" @ONLY)
set(NIMBREL_MSVC_IMPORT_LIBRARY ${CMAKE_CURRENT_BINARY_DIR}/Nimbrel.lib)
add_custom_command(OUTPUT ${NIMBREL_MSVC_IMPORT_LIBRARY}
    COMMAND ${NIMBREL_LLD_LINK} /nologo /machine:x86
            /def:${CMAKE_CURRENT_BINARY_DIR}/Nimbrel.by-name.def
            /out:${NIMBREL_MSVC_IMPORT_LIBRARY}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/Nimbrel.by-name.def
    COMMENT "Writing Nimbrel.lib, the import library for Visual Studio hosts"
    VERBATIM)
add_custom_target(nimbrel_msvc_import_library ALL DEPENDS ${NIMBREL_MSVC_IMPORT_LIBRARY})
