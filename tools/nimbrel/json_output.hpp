// The JSON form of each command's output: one document, indented by two.
// Keys that are record fields keep the C field names; keys the tool adds
// are lowerCamel.
#pragma once

#include <string>
#include <vector>

#include "inspect.hpp"
#include "record_view.hpp"

namespace nimbrel::tool {

std::string SysInfoJson(const SysInfoView& view);
std::string LookupJson(const LookupView& view);
std::string ModelsJson(const std::vector<ModelEntry>& models);
std::string VersionJson(const VersionView& version);
std::string InspectJson(const InspectView& view);

}  // namespace nimbrel::tool
