# SPDX-License-Identifier: MIT
# Build flags that make two builds of one commit give the same bytes,
# whatever folder they run in and whenever they run:
#   - the source and build folders are mapped to fixed names in debug
#     information, __FILE__ and assertion texts (-ffile-prefix-map);
#   - static libraries are written in deterministic mode: members without
#     dates, owners or modes (ar D, ranlib -D);
#   - PE images and import libraries carry no link time stamp
#     (--no-insert-timestamp), and a DLL's preferred base address is the
#     fixed default instead of one hashed from the output path
#     (--disable-auto-image-base), so Nimbrel.dll and nimbrel.exe are the
#     same from one build folder to the next.
# Dates in the release artefacts come from SOURCE_DATE_EPOCH (set from the
# commit by scripts/package.sh), as would __DATE__ and __TIME__ (unused).
if(NOT CMAKE_C_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

# The build folder lies inside the source folder for the presets, so it is
# mapped last: GCC and Clang apply the last option that matches.
add_compile_options(
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()

if(WIN32)
    add_link_options(LINKER:--no-insert-timestamp LINKER:--disable-auto-image-base)
endif()
