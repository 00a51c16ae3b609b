// SPDX-License-Identifier: MIT
// What Nimbrel.dll must look like from outside, as lists of problems: an
// empty list means the file passes.  Each check names every fault it
// finds, so a counter-example shows which rule it breaks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pe_image.hpp"

namespace nimbrel_pe {

// The nine exports in ordinal order (ordinals 1 to 9).
inline constexpr const char* kDecoratedNames[] = {
    "_Nimbrel_EnumerateSupportingMode@8", "_Nimbrel_FreeFriendlyNameList@4",
    "_Nimbrel_GetDataFilePath@4",         "_Nimbrel_GetMappingFriendlyName@8",
    "_Nimbrel_GetParamForServer@8",       "_Nimbrel_GetParamForServerByFriendlyName@8",
    "_Nimbrel_GetVersionInfo@16",         "_Nimbrel_ParseSysInfo@8",
    "_Nimbrel_SetDataFilePath@4",
};

using Problems = std::vector<std::string>;

// Exactly the nine decorated names, at ordinals 1 to 9, each the code of
// this image; no other name and no other ordinal.
Problems CheckExports(const pe::Image& dll);

// Every imported DLL is a Windows system DLL (no compiler runtime DLL).
Problems CheckImports(const pe::Image& image);

// A host linked with the import library imports the nine functions from
// Nimbrel.dll by their decorated names.
Problems CheckHostImports(const pe::Image& host);

// Exactly one version resource, and checks its contents.
Problems CheckVersionResource(const pe::Image& dll);

// The contents of a version resource: the project version as fixed file
// version, the string tables "040904B0" (the project version) and
// "000004B0" (4.2.2.207) and the
// translation list naming both.
Problems CheckVersionInfo(std::span<const std::uint8_t> data);

}  // namespace nimbrel_pe
