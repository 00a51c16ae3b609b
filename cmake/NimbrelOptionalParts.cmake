# SPDX-License-Identifier: MIT
# The library needs only C and C++ compilers and CMake; every other part of
# the build needs packages of its own.  A part that is switched on but whose
# packages are missing is switched off here, with one line that names what
# it needs, or under CI=true (in the environment) fails the configure, as a
# skipped check stage fails the CI run.  The imported targets found here
# (GTest::, nlohmann_json::, CURL::, benchmark::, PkgConfig::INIH) serve
# every folder below this one.
include_guard(GLOBAL)

# nimbrel_part_missing(PART NEEDS [HINT]): says PART is skipped, or fails
# the configure under CI=true.
function(nimbrel_part_missing part needs)
    if("$ENV{CI}" STREQUAL "true")
        message(FATAL_ERROR "Nimbrel: ${part} cannot be built: needs ${needs} (CI=true: no part "
                            "may be skipped; scripts/deps.sh installs the packages)")
    endif()
    message(STATUS "Nimbrel: ${part} skipped: needs ${needs} ${ARGN}")
endfunction()

# nimbrel_skip_part(OPTION PART NEEDS): switches OPTION off for this build.
macro(nimbrel_skip_part option part needs)
    nimbrel_part_missing("${part}" "${needs}" "(install them, or set ${option}=OFF)")
    set(${option} OFF)
endmacro()

if(NIMBREL_BUILD_TESTS)
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        # No GoogleTest is installed for the target: tests/ builds it from
        # the sources that libgtest-dev ships, with the cross compilers.
        set(NIMBREL_GOOGLETEST_SOURCE_DIR /usr/src/googletest
            CACHE PATH "GoogleTest sources built for a cross-compiled test suite")
        if(NOT EXISTS "${NIMBREL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
            nimbrel_skip_part(NIMBREL_BUILD_TESTS "the tests"
                              "the GoogleTest sources (libgtest-dev)")
        endif()
    else()
        find_package(GTest QUIET)
        if(NOT GTest_FOUND)
            nimbrel_skip_part(NIMBREL_BUILD_TESTS "the tests" "GoogleTest (libgtest-dev libgmock-dev)")
        endif()
    endif()
endif()

if(NIMBREL_BUILD_TOOLS)
    find_package(nlohmann_json 3.10 QUIET CONFIG)
    if(NOT nlohmann_json_FOUND)
        nimbrel_skip_part(NIMBREL_BUILD_TOOLS "the nimbrel tool" "nlohmann-json (nlohmann-json3-dev)")
    elseif(CMAKE_CROSSCOMPILING)
        # The build machine's package (named by the toolchain file) points at
        # /usr/include, whose C headers must never come before MinGW-w64's: the
        # target gets a build folder that holds only a link to its nlohmann/.
        get_target_property(json_include nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
        list(GET json_include 0 json_include)
        set(json_staged ${CMAKE_BINARY_DIR}/header-only-packages)
        file(MAKE_DIRECTORY ${json_staged})
        file(CREATE_LINK ${json_include}/nlohmann ${json_staged}/nlohmann SYMBOLIC)
        set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                              INTERFACE_INCLUDE_DIRECTORIES ${json_staged})
    endif()
endif()

# Without libcurl the tool reads files only; a URL then fails with a
# message that says so.  Windows has WinHTTP in every system.
if(NIMBREL_BUILD_TOOLS AND NIMBREL_TOOL_URLS AND NOT WIN32)
    find_package(CURL 7.85 QUIET)
    if(NOT CURL_FOUND)
        nimbrel_skip_part(NIMBREL_TOOL_URLS "URLs in the nimbrel tool"
                          "libcurl (libcurl4-openssl-dev)")
    endif()
endif()

if(NIMBREL_BUILD_BENCHMARKS)
    find_package(benchmark QUIET)
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(INIH QUIET IMPORTED_TARGET inih)
    endif()
    if(NOT benchmark_FOUND OR NOT INIH_FOUND)
        nimbrel_skip_part(NIMBREL_BUILD_BENCHMARKS "the benchmarks"
                          "Google Benchmark and inih (libbenchmark-dev libinih-dev pkg-config)")
    endif()
endif()

if(NIMBREL_BUILD_FUZZERS)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        include(CheckCXXSourceCompiles)
        # The program has no main(): it links only where libFuzzer brings one.
        set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
        set(CMAKE_REQUIRED_QUIET ON)
        check_cxx_source_compiles([[
            #include <cstddef>
            #include <cstdint>
            extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
        ]] NIMBREL_HAVE_LIBFUZZER)
        unset(CMAKE_REQUIRED_LINK_OPTIONS)
        unset(CMAKE_REQUIRED_QUIET)
    endif()
    if(NOT NIMBREL_HAVE_LIBFUZZER)
        nimbrel_skip_part(NIMBREL_BUILD_FUZZERS "the fuzzers"
                          "clang with libFuzzer (clang libclang-rt-14-dev; the fuzz preset)")
    endif()
endif()
