# SPDX-License-Identifier: MIT
# The version of the build machine's nlohmann-json headers, from their
# macros; it serves a request for the same major version, not newer.
set(PACKAGE_VERSION 0)
set(nimbrel_json_macros /usr/include/nlohmann/detail/abi_macros.hpp)
if(EXISTS ${nimbrel_json_macros})
    file(STRINGS ${nimbrel_json_macros} nimbrel_lines
         REGEX "^#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) +[0-9]+")
    string(REGEX REPLACE "[^;]*_(MAJOR|MINOR|PATCH) +([0-9]+)[^;]*" "\\2" nimbrel_parts
           "${nimbrel_lines}")
    list(JOIN nimbrel_parts "." PACKAGE_VERSION)
endif()
set(PACKAGE_VERSION_COMPATIBLE FALSE)
if(PACKAGE_VERSION VERSION_GREATER_EQUAL PACKAGE_FIND_VERSION
   AND PACKAGE_VERSION MATCHES "^${PACKAGE_FIND_VERSION_MAJOR}\\.")
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
if(PACKAGE_VERSION VERSION_EQUAL PACKAGE_FIND_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
endif()
