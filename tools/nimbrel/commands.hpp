// SPDX-License-Identifier: MIT
// The run function of each subcommand.
#pragma once

#include "command_table.hpp"
#include "outcome.hpp"

namespace nimbrel::tool {

Outcome RunCheck(const Invocation& invocation);
Outcome RunParse(const Invocation& invocation);
Outcome RunInspect(const Invocation& invocation);
Outcome RunLookup(const Invocation& invocation);
Outcome RunModels(const Invocation& invocation);
Outcome RunVersion(const Invocation& invocation);
Outcome RunHelp(const Invocation& invocation);
Outcome RunSurvey(const Invocation& invocation);

// Why value is no whole number from low to high, or "".
std::string SurveyNumberProblem(std::string_view value, int low, int high);

// Why name is no encoding this system can decode, or "".
std::string EncodingProblem(std::string_view name);

}  // namespace nimbrel::tool
