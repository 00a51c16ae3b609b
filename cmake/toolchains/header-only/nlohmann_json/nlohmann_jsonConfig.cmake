# SPDX-License-Identifier: MIT
# nlohmann_json::nlohmann_json for the cross build, from the build machine's
# header-only copy (Debian's nlohmann-json3-dev).  /usr/include also holds
# the build machine's C library headers, which must never come before the
# MinGW-w64 ones, so only the package's folder is linked into a folder of
# the build tree that holds nothing else, and the target points there.
set(nimbrel_json_headers /usr/include/nlohmann)
set(nimbrel_staged ${CMAKE_BINARY_DIR}/header-only-packages)
if(NOT EXISTS ${nimbrel_json_headers}/json.hpp)
    set(nlohmann_json_FOUND FALSE)
    set(nlohmann_json_NOT_FOUND_MESSAGE "${nimbrel_json_headers}/json.hpp is missing")
elseif(NOT TARGET nlohmann_json::nlohmann_json)
    if(NOT EXISTS ${nimbrel_staged}/nlohmann)
        file(MAKE_DIRECTORY ${nimbrel_staged})
        file(CREATE_LINK ${nimbrel_json_headers} ${nimbrel_staged}/nlohmann SYMBOLIC)
    endif()
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                          INTERFACE_INCLUDE_DIRECTORIES ${nimbrel_staged})
endif()
