# SPDX-License-Identifier: MIT
# Cross-builds Nimbrel for 32-bit Windows with the MinGW-w64 i686 compilers.
#
# The POSIX-threads flavour of the compilers is used because it is the one
# whose libstdc++ has std::thread; everything is linked statically (libgcc,
# libstdc++, winpthreads), so the DLL and the test programs import only
# Windows system DLLs and run without any MinGW runtime DLL beside them.
#
#   cmake -S . -B build/win-x -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake
#   cmake --build build/win-x
#   ctest --test-dir build/win-x
#
# The windows-i686 preset is the same build with warnings as errors
# (cmake --preset windows-i686); scripts/check-windows.sh runs both on one
# build folder.
#
# What the build needs of the build machine beyond the compilers:
#   - wine, as the emulator that runs the test programs (gtest discovery,
#     ctest), through tests/win32/run-under-wine.sh in a private prefix in
#     the build folder (wineprefix), so the user's own prefix is not used;
#   - the build machine's header-only nlohmann-json for nimbrel.exe, named
#     by nlohmann_json_DIR (set it to use another).  The find root stays the
#     MinGW sysroot: the build machine's /usr would bring its own GoogleTest
#     and other libraries into the cross build.
# Programs and DLLs of the build all go into bin/ of the build folder,
# since Windows finds a program's DLLs beside it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(NIMBREL_MINGW_TRIPLET i686-w64-mingw32)

find_program(CMAKE_C_COMPILER NAMES ${NIMBREL_MINGW_TRIPLET}-gcc-posix ${NIMBREL_MINGW_TRIPLET}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${NIMBREL_MINGW_TRIPLET}-g++-posix ${NIMBREL_MINGW_TRIPLET}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${NIMBREL_MINGW_TRIPLET}-windres)
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER OR NOT CMAKE_RC_COMPILER)
    message(FATAL_ERROR "The ${NIMBREL_MINGW_TRIPLET} compilers and windres are missing "
                        "(scripts/deps.sh windows installs them).")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${NIMBREL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json
    CACHE PATH "nlohmann_json package for the cross build (header-only)")

get_property(nimbrel_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT nimbrel_in_try_compile)
    if(NOT DEFINED CMAKE_RUNTIME_OUTPUT_DIRECTORY)
        set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    endif()
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
        find_program(NIMBREL_WINE NAMES wine)
        if(NIMBREL_WINE)
            set(CMAKE_CROSSCOMPILING_EMULATOR
                ${CMAKE_CURRENT_LIST_DIR}/../../tests/win32/run-under-wine.sh
                ${CMAKE_BINARY_DIR}/wineprefix)
        endif()
    endif()
endif()
