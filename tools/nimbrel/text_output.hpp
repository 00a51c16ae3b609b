// The readable text form of each command's output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect.hpp"
#include "record_view.hpp"

namespace nimbrel::tool {

// Shows device texts safely on a terminal: control bytes become \xNN and a
// backslash becomes \\; every other byte is passed through.
std::string EscapeText(std::string_view text);

std::string SysInfoText(const SysInfoView& view);
std::string LookupText(const LookupView& view);
std::string ModelsText(const std::vector<ModelEntry>& models);
std::string VersionText(const VersionView& version);
std::string InspectText(const InspectView& view);

}  // namespace nimbrel::tool
