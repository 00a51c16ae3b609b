# SPDX-License-Identifier: MIT
# The steps of the package tests, one per STEP, run with cmake -P:
#   install     installs the build tree into PREFIX (a fresh directory)
#   layout      checks the installed files, links, SONAME and the tool
#   pkgconfig   builds and runs the C consumer through pkg-config
#   findpackage builds and runs the C++ consumers through find_package
#   static      checks that the static library refers to no C++ runtime
#               name, and links C hosts with the C compiler alone: fully
#               static through pkg-config --static, and through
#               find_package in a C-only CMake project
#   version     checks which versions find_package accepts
# Every consumer must use the installed library, never the build tree.
cmake_minimum_required(VERSION 3.25)

foreach(variable STEP BUILD_DIR PREFIX WORK_DIR SOURCE_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "package test: ${variable} is not set")
    endif()
endforeach()

set(libdir "${PREFIX}/${LIBDIR}")
set(expected_output
    "version ${VERSION}\nmodel KM5475-VS04 host yard-server video 1\nfamily KM5475-VS04 cameras 4 media /cgi-bin/video.jpg\n")

# run(RESULT_VAR OUT_VAR COMMAND...): runs a command, keeps its status and
# its standard output; standard error goes to the test log.
function(run result_var out_var)
    execute_process(COMMAND ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT err STREQUAL "")
        message(STATUS "stderr of ${ARGN}:\n${err}")
    endif()
    set(${result_var} "${result}" PARENT_SCOPE)
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# must_run(OUT_VAR COMMAND...): like run, but a failing command fails the test.
function(must_run out_var)
    run(result out ${ARGN})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# same_file(ACTUAL EXPECTED MESSAGE): both name one file once links are
# resolved (an empty ACTUAL never does), else the test fails with MESSAGE.
function(same_file actual expected text)
    file(REAL_PATH "${actual}" actual_real)
    file(REAL_PATH "${expected}" expected_real)
    if(actual STREQUAL "" OR NOT actual_real STREQUAL expected_real)
        message(FATAL_ERROR "${text}")
    endif()
endfunction()

# check_consumer(NAME PROGRAM EXPECTED_FILE [ENV]): runs PROGRAM with ENV
# (cmake -E env's; no LD_LIBRARY_PATH by default); its first line names the
# file its Nimbrel functions came from, which must be EXPECTED_FILE; the
# rest is its report.
function(check_consumer name program expected_file)
    set(env --unset=LD_LIBRARY_PATH ${ARGN})
    must_run(output "${CMAKE_COMMAND}" -E env ${env} "${program}")
    string(REGEX MATCH "^loaded from ([^\n]*)\n" first_line "${output}")
    set(library "${CMAKE_MATCH_1}")
    string(LENGTH "${first_line}" skip)
    string(SUBSTRING "${output}" ${skip} -1 report)
    same_file("${library}" "${expected_file}"
              "${name}: Nimbrel came from '${library}', expected ${expected_file}")
    if(NOT report STREQUAL expected_output)
        message(FATAL_ERROR "${name}: printed\n${report}\nexpected\n${expected_output}")
    endif()
    message(STATUS "${name}: ok, Nimbrel from ${library}")
endfunction()

function(expect_files)
    foreach(path IN LISTS ARGN)
        if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
            message(FATAL_ERROR "not installed: ${path}")
        endif()
    endforeach()
endfunction()

# configure_consumer(FOLDER LANG): configures tests/package/FOLDER in
# WORK_DIR/FOLDER against the prefix alone (no package registry), with
# this build's LANG compiler and flags.
function(configure_consumer folder lang)
    set(consumer_build "${WORK_DIR}/${folder}")
    file(REMOVE_RECURSE "${consumer_build}")
    must_run(out "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/package/${folder}"
             -B "${consumer_build}" -G "${GENERATOR}" "-DCMAKE_${lang}_COMPILER=${${lang}_COMPILER}"
             "-DCMAKE_${lang}_FLAGS=${${lang}_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
             "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
             -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
    set(consumer_build "${consumer_build}" PARENT_SCOPE)
endfunction()

# pkg_config(OUT_VAR ARGS...): pkg-config on the prefix's nimbrel.pc only
# (its output stripped).
function(pkg_config out_var)
    if(NOT PKG_CONFIG)
        message(FATAL_ERROR "pkg-config is not installed (scripts/deps.sh tool installs it)")
    endif()
    must_run(out "${CMAKE_COMMAND}" -E env "PKG_CONFIG_LIBDIR=${libdir}/pkgconfig"
             --unset=PKG_CONFIG_PATH "${PKG_CONFIG}" ${ARGN} nimbrel)
    string(STRIP "${out}" out)
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_link path target)
    if(NOT IS_SYMLINK "${path}")
        message(FATAL_ERROR "not a symbolic link: ${path}")
    endif()
    file(READ_SYMLINK "${path}" actual)
    if(NOT actual STREQUAL target)
        message(FATAL_ERROR "${path} points to '${actual}', expected '${target}'")
    endif()
endfunction()

set(installed_library "${libdir}/libnimbrel.so.4")
separate_arguments(extra_cflags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(extra_ldflags UNIX_COMMAND "${LINKER_FLAGS}")
set(c_warnings -std=c99 -Wall -Wextra -Wpedantic -Wconversion -Werror)
file(MAKE_DIRECTORY "${WORK_DIR}")

if(STEP STREQUAL "install")
    file(REMOVE_RECURSE "${PREFIX}" "${WORK_DIR}")
    set(config_args)
    if(CONFIG)
        set(config_args --config "${CONFIG}")
    endif()
    must_run(out "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args})

elseif(STEP STREQUAL "layout")
    expect_link("${libdir}/libnimbrel.so" "libnimbrel.so.4")
    expect_link("${libdir}/libnimbrel.so.4" "libnimbrel.so.${VERSION}")
    set(package "${libdir}/cmake/Nimbrel/Nimbrel")
    expect_files("${libdir}/libnimbrel.so.${VERSION}" "${libdir}/libnimbrel.a"
                 "${PREFIX}/${BINDIR}/nimbrel" "${package}Config.cmake"
                 "${package}ConfigVersion.cmake" "${package}Targets.cmake"
                 "${libdir}/pkgconfig/nimbrel.pc" "${PREFIX}/${INCLUDEDIR}/nimbrel.h")

    # The installed header is the project's header, byte for byte.
    file(SHA256 "${PREFIX}/${INCLUDEDIR}/nimbrel.h" installed_header)
    file(SHA256 "${SOURCE_DIR}/include/nimbrel.h" source_header)
    if(NOT installed_header STREQUAL source_header)
        message(FATAL_ERROR "installed nimbrel.h differs from include/nimbrel.h")
    endif()

    # Hosts load the library by its SONAME, which follows the major version.
    must_run(dynamic "${READELF}" -d "${libdir}/libnimbrel.so.${VERSION}")
    if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[libnimbrel\\.so\\.4\\]")
        message(FATAL_ERROR "SONAME of the installed library is not libnimbrel.so.4:\n${dynamic}")
    endif()

    # The installed tool runs with no help from the environment and loads
    # the installed library through its run path, not the build tree's.
    must_run(dynamic "${READELF}" -d "${PREFIX}/${BINDIR}/nimbrel")
    string(FIND "${dynamic}" "${BUILD_DIR}" build_dir_at)
    if(NOT build_dir_at EQUAL -1)
        message(FATAL_ERROR "the installed tool still refers to the build tree:\n${dynamic}")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH LD_DEBUG=libs
                "${PREFIX}/${BINDIR}/nimbrel" version
        RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE loader_log)
    if(NOT result EQUAL 0 OR NOT version STREQUAL "nimbrel ${VERSION}\nlibrary ${VERSION}\n")
        message(FATAL_ERROR "installed tool failed (${result}):\n${version}\n${loader_log}")
    endif()
    string(REGEX MATCH "calling init: ([^\n]*/libnimbrel\\.so\\.4)\n" init_line "${loader_log}")
    same_file("${CMAKE_MATCH_1}" "${installed_library}"
              "the installed tool loaded '${CMAKE_MATCH_1}', not ${installed_library}:\n${loader_log}")

elseif(STEP STREQUAL "pkgconfig")
    pkg_config(modversion --modversion)
    if(NOT modversion STREQUAL "${VERSION}")
        message(FATAL_ERROR "pkg-config reports version '${modversion}'")
    endif()
    pkg_config(includedir --variable=includedir)
    same_file("${includedir}" "${PREFIX}/${INCLUDEDIR}"
              "nimbrel.pc names ${includedir}, not ${PREFIX}/${INCLUDEDIR}")

    pkg_config(cflags --cflags)
    pkg_config(libs --libs)
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    separate_arguments(libs UNIX_COMMAND "${libs}")
    list(TRANSFORM DL_LIBS PREPEND "-l")
    set(program "${WORK_DIR}/consumer_c_pkgconfig")
    must_run(out "${C_COMPILER}" ${c_warnings} ${extra_cflags} ${cflags}
             "${SOURCE_DIR}/tests/package/consumer.c" -o "${program}" ${extra_ldflags} ${libs}
             ${DL_LIBS})
    check_consumer("C consumer (pkg-config)" "${program}" "${installed_library}"
                   "LD_LIBRARY_PATH=${libdir}")

elseif(STEP STREQUAL "findpackage")
    configure_consumer(consumer_cxx CXX)
    file(READ "${consumer_build}/nimbrel_dir.txt" nimbrel_dir)
    same_file("${nimbrel_dir}" "${libdir}/cmake/Nimbrel"
              "find_package took Nimbrel from ${nimbrel_dir}, not ${libdir}/cmake/Nimbrel")
    must_run(out "${CMAKE_COMMAND}" --build "${consumer_build}")

    # The shared consumer finds the library through the run path CMake
    # gives it from the imported target; the static one carries its own.
    check_consumer("C++ consumer (Nimbrel::nimbrel)" "${consumer_build}/consumer_shared"
                   "${installed_library}")
    check_consumer("C++ consumer (Nimbrel::nimbrel_static)" "${consumer_build}/consumer_static"
                   "${consumer_build}/consumer_static")
    must_run(dynamic "${READELF}" -d "${consumer_build}/consumer_static")
    if(dynamic MATCHES "libnimbrel")
        message(FATAL_ERROR "the static consumer depends on a shared Nimbrel:\n${dynamic}")
    endif()

elseif(STEP STREQUAL "static")
    set(archive "${libdir}/libnimbrel.a")
    # Undefined symbols of the archive's members, less those the archive
    # defines itself.  Names are matched mangled: the archive's own
    # functions demangle with std:: in their parameter lists.
    must_run(undefined "${NM}" --undefined-only --format=posix "${archive}")
    must_run(defined "${NM}" --defined-only --format=posix "${archive}")
    string(REGEX MATCHALL "(^|\n)[^ \n]+ [A-Za-z]" own "${defined}")
    string(REGEX MATCHALL "(^|\n)[^ \n]+ [Uw]" runtime "${undefined}")
    list(TRANSFORM own REPLACE "^\n?([^ ]+) .*" "\\1")
    list(TRANSFORM runtime REPLACE "^\n?([^ ]+) .*" "\\1")
    list(FILTER runtime INCLUDE REGEX "^(_ZSt|_ZNSt|_ZNKSt|__cxa|__gxx|_Unwind|_Znw|_Zna|_Zdl|_Zda)")
    list(REMOVE_ITEM runtime ${own})
    list(REMOVE_DUPLICATES runtime)
    if(runtime)
        list(JOIN runtime "\n  " runtime)
        message(FATAL_ERROR "libnimbrel.a refers to the C++ runtime:\n  ${runtime}")
    endif()
    message(STATUS "libnimbrel.a: no C++ runtime name among its undefined symbols")

    # Through pkg-config --static, with the C compiler and no -lstdc++:
    # fully static, unless the build is sanitized (the sanitizer runtimes
    # link only into dynamic programs), then with the archive alone.
    pkg_config(cflags --static --cflags)
    pkg_config(libs --static --libs)
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    separate_arguments(libs UNIX_COMMAND "${libs}")
    set(program "${WORK_DIR}/consumer_c_fully_static")
    if("${C_FLAGS} ${LINKER_FLAGS}" MATCHES "-fsanitize")
        set(link_mode -Wl,-Bstatic ${libs} -Wl,-Bdynamic)
        set(fully_static OFF)
        message(STATUS "sanitized build: the pkg-config consumer links the archive, not -static")
    else()
        set(link_mode -static ${libs})
        set(fully_static ON)
    endif()
    must_run(out "${C_COMPILER}" ${c_warnings} -DNIMBREL_CONSUMER_FULLY_STATIC ${extra_cflags} ${cflags}
             "${SOURCE_DIR}/tests/package/consumer.c" -o "${program}" ${extra_ldflags}
             ${link_mode})
    if(fully_static)
        # No program interpreter and no shared library it needs.
        must_run(headers "${READELF}" -l -d "${program}")
        if(headers MATCHES "INTERP|NEEDED")
            message(FATAL_ERROR "the pkg-config --static consumer is not fully static:\n${headers}")
        endif()
    endif()
    check_consumer("C consumer (pkg-config --static)" "${program}" "${program}")

    # Through find_package in a project that enables C only.
    configure_consumer(consumer_c C)
    must_run(out "${CMAKE_COMMAND}" --build "${consumer_build}" --verbose)
    if(out MATCHES "stdc\\+\\+|[+][+] ")
        message(FATAL_ERROR "the C-only consumer was linked with C++:\n${out}")
    endif()
    check_consumer("C consumer (find_package, LANGUAGES C)" "${consumer_build}/consumer_c_static"
                   "${consumer_build}/consumer_c_static")

elseif(STEP STREQUAL "version")
    # Same major version, no newer than the installed one: accepted.
    string(REPLACE "." ";" parts "${VERSION}")
    list(GET parts 0 major)
    list(GET parts 1 minor)
    list(GET parts 2 patch)
    list(GET parts 3 tweak)
    math(EXPR older "${major} - 1")
    math(EXPR newer "${major} + 1")
    math(EXPR next_minor "${minor} + 1")
    math(EXPR next_tweak "${tweak} + 1")
    set(accepted ${major} ${major}.0 ${major}.${minor} ${VERSION})
    set(refused ${older} ${major}.${minor}.${patch}.${next_tweak} ${major}.${next_minor} ${newer})
    foreach(requested IN LISTS accepted refused)
        set(check_build "${WORK_DIR}/version_${requested}")
        file(REMOVE_RECURSE "${check_build}")
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/package/version_check"
                    -B "${check_build}" -G "${GENERATOR}"
                    "-DNIMBREL_REQUESTED_VERSION=${requested}" "-DNIMBREL_PREFIX=${PREFIX}"
            RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(requested IN_LIST accepted AND NOT result EQUAL 0)
            message(FATAL_ERROR "find_package(Nimbrel ${requested}) was refused:\n${out}")
        elseif(requested IN_LIST refused AND result EQUAL 0)
            message(FATAL_ERROR "find_package(Nimbrel ${requested}) was accepted")
        endif()
    endforeach()

else()
    message(FATAL_ERROR "package test: unknown STEP '${STEP}'")
endif()
