// SPDX-License-Identifier: MIT
// The library's settings and version: the data file path, the one text the
// host stores in the library, and the version report.  The path lives in
// memory from load to unload and is never opened, checked or written
// anywhere.  No lock guards it; the host keeps a store from overlapping any
// other call of the two path functions.  The version numbers are fixed in
// the library; the Windows version resource is never consulted.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/limits.hpp"
#include "data/table_text.hpp"
#include "nimbrel.h"

namespace {

using nimbrel::data::kMaxDataFilePathLength;

// Every byte behind the stored characters is zero, so the text is always
// terminated and no remnant of a longer, earlier path survives.  Before
// the first store it is empty, which reads as no path stored, as does an
// empty path stored.
char g_pathText[kMaxDataFilePathLength + 1] = {};

}  // namespace

int32_t NIMBREL_CALL Nimbrel_SetDataFilePath(const char* path) {
    std::memset(g_pathText, 0, sizeof g_pathText);
    std::memcpy(g_pathText, path, nimbrel::BoundedTextLength(path, kMaxDataFilePathLength));
    return NIMBREL_OK;
}

int32_t NIMBREL_CALL Nimbrel_GetDataFilePath(char* path) {
    const std::size_t length = nimbrel::BoundedTextLength(g_pathText, kMaxDataFilePathLength);
    if (length == 0) {
        return NIMBREL_E_NOT_FOUND;
    }
    std::memcpy(path, g_pathText, length + 1);
    return NIMBREL_OK;
}

int32_t NIMBREL_CALL Nimbrel_GetVersionInfo(uint8_t* major, uint8_t* minor, uint8_t* release,
                                            uint8_t* build) {
    // One byte through each address, in argument order: when the host
    // passes one address four times, the last write (the build) stays.
    *major = NIMBREL_VERSION_MAJOR;
    *minor = NIMBREL_VERSION_MINOR;
    *release = NIMBREL_VERSION_RELEASE;
    *build = NIMBREL_VERSION_BUILD;
    return NIMBREL_OK;
}
