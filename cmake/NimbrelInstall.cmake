# SPDX-License-Identifier: MIT
# Install rules: the header, the shared library with its SONAME links, the
# static library, the CMake package (NimbrelConfig.cmake.in) and the
# pkg-config file nimbrel.pc.  The tool installs itself from tools/nimbrel/.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

option(NIMBREL_INSTALL "Generate the install rules" ${PROJECT_IS_TOP_LEVEL})
if(NOT NIMBREL_INSTALL)
    return()
endif()

set(NIMBREL_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Nimbrel"
    CACHE STRING "Where the CMake package files are installed, under the prefix")

# Each library file goes to install()'s default, the GNUInstallDirs folder.
install(TARGETS nimbrel nimbrel_static
    EXPORT NimbrelTargets
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/nimbrel.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
    # Beside libNimbrel.dll.a: the import library for Visual Studio hosts and
    # the export table in GNU and in Microsoft syntax, for hosts that make
    # their own import library or check the ordinals.
    install(FILES ${PROJECT_SOURCE_DIR}/win32/Nimbrel.def ${PROJECT_SOURCE_DIR}/win32/Nimbrel.msvc.def
        DESTINATION ${CMAKE_INSTALL_LIBDIR})
    if(TARGET nimbrel_msvc_import_library)
        install(FILES ${PROJECT_BINARY_DIR}/src/Nimbrel.lib DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
endif()

install(EXPORT NimbrelTargets
    NAMESPACE Nimbrel::
    DESTINATION ${NIMBREL_INSTALL_CMAKEDIR})
configure_package_config_file(
    ${CMAKE_CURRENT_LIST_DIR}/NimbrelConfig.cmake.in
    ${PROJECT_BINARY_DIR}/NimbrelConfig.cmake
    INSTALL_DESTINATION ${NIMBREL_INSTALL_CMAKEDIR})
# A host built against 4.x runs with any later 4.x: the ABI changes only
# with the major version, which is also the SONAME.
write_basic_package_version_file(
    ${PROJECT_BINARY_DIR}/NimbrelConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/NimbrelConfig.cmake
    ${PROJECT_BINARY_DIR}/NimbrelConfigVersion.cmake
    DESTINATION ${NIMBREL_INSTALL_CMAKEDIR})

# nimbrel.pc finds the prefix from its own place, so the installed tree can
# be moved or installed with cmake --install --prefix.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(NIMBREL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
    set(NIMBREL_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
    set(NIMBREL_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
    file(RELATIVE_PATH nimbrel_pc_up "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig"
         "${CMAKE_INSTALL_PREFIX}")
    string(REGEX REPLACE "/$" "" nimbrel_pc_up "${nimbrel_pc_up}")
    set(NIMBREL_PC_PREFIX "\${pcfiledir}/${nimbrel_pc_up}")
    set(NIMBREL_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(NIMBREL_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/nimbrel.pc.in ${PROJECT_BINARY_DIR}/nimbrel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/nimbrel.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
