# SPDX-License-Identifier: MIT
# Checks the built shared library's dynamic symbol table: it defines exactly
# the nine plain function names, each once and as code, and its SONAME is
# libnimbrel.so.4.
# Usage: cmake -DLIBRARY=<file> -DNM=<nm> -DREADELF=<readelf> -P check_exports.cmake
set(expected
    "Nimbrel_EnumerateSupportingMode T"
    "Nimbrel_FreeFriendlyNameList T"
    "Nimbrel_GetDataFilePath T"
    "Nimbrel_GetMappingFriendlyName T"
    "Nimbrel_GetParamForServer T"
    "Nimbrel_GetParamForServerByFriendlyName T"
    "Nimbrel_GetVersionInfo T"
    "Nimbrel_ParseSysInfo T"
    "Nimbrel_SetDataFilePath T")

# "NAME[@VERSION] TYPE VALUE SIZE" lines; version nodes (type A) are no
# functions of ours.
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" symbols "${symbols}")
set(found "")
foreach(symbol IN LISTS symbols)
    if(NOT symbol MATCHES "^([^ @]+)[^ ]* ([A-Za-z])( |$)")
        list(APPEND found "unreadable: ${symbol}")
    elseif(NOT CMAKE_MATCH_2 STREQUAL "A")
        list(APPEND found "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
endforeach()
list(SORT found)
if(NOT found STREQUAL expected)
    list(JOIN found "\n  " found)
    list(JOIN expected "\n  " expected)
    message(FATAL_ERROR "check_exports: ${LIBRARY} exports (name, nm type; T is code)\n  "
                        "${found}\nwhere exactly these are expected:\n  ${expected}")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[libnimbrel\\.so\\.4\\]")
    message(FATAL_ERROR "check_exports: ${LIBRARY} has no SONAME libnimbrel.so.4")
endif()
message(STATUS "check_exports: ${LIBRARY} exports the nine functions, SONAME libnimbrel.so.4")
