# SPDX-License-Identifier: MIT
# A Visual Studio host, as far as this machine can make one: LLVM's
# clang-cl and lld-link for 32-bit Windows.  There is no Windows SDK or
# Visual C++ runtime here, so the compilers are taken without a test
# program, and the project is only configured: the release stage checks
# which import library the zip's CMake package gives such a host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
find_program(NIMBREL_CLANG_CL NAMES clang-cl clang-cl-14 REQUIRED)
find_program(NIMBREL_LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER ${NIMBREL_CLANG_CL})
    set(CMAKE_${lang}_COMPILER_TARGET i686-pc-windows-msvc)
    set(CMAKE_${lang}_COMPILER_WORKS ON)
endforeach()
set(CMAKE_LINKER ${NIMBREL_LLD_LINK})
