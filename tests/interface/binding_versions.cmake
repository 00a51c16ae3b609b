# SPDX-License-Identifier: MIT
# The bindings and the Debian changelog (its newest entry) state the
# library's version as written, in their own files; each must be the
# project version (project() in CMakeLists.txt).
# The header's is tied by version_test.cpp.
#   cmake -DVERSION=X.Y.Z.W -DSOURCE_DIR=DIR -P binding_versions.cmake
set(places
    bindings/pascal/Nimbrel.pas "NIMBREL_VERSION_STRING = '([0-9.]+)'"
    bindings/python/src/nimbrel/__init__.py "__version__ = \"([0-9.]+)\""
    bindings/dotnet/src/AssemblyInfo.cs "AssemblyVersion\\(\"([0-9.]+)\"\\)"
    debian/changelog "^nimbrel \\(([0-9.]+)-[0-9]+\\)")
# pyproject.toml takes its version from __init__.py; one written there must agree too.
file(STRINGS ${SOURCE_DIR}/bindings/python/pyproject.toml written REGEX "^version = \"")
if(written)
    list(APPEND places bindings/python/pyproject.toml "^version = \"([0-9.]+)\"")
endif()
while(places)
    list(POP_FRONT places file pattern)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${pattern}")
    string(REGEX MATCH "${pattern}" line "${lines}")
    if(NOT line)
        message(SEND_ERROR "${file}: no line matches ${pattern}")
    elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        message(SEND_ERROR "${file} states version ${CMAKE_MATCH_1}; the project version "
                           "(CMakeLists.txt) is ${VERSION}: write that in ${file}")
    else()
        message(STATUS "${file}: ${VERSION}")
    endif()
endwhile()
