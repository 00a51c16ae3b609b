// SPDX-License-Identifier: MIT
// The run function of each subcommand.
#pragma once

#include <string>
#include <vector>

#include "command_table.hpp"
#include "line_report.hpp"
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

// check's findings about a whole text: those of its bytes and lines
// (totals of a run over it that filled record), and a Model the catalogue
// does not know.  survey's rows give the same.
std::vector<TextFinding> WholeTextFindings(const std::string& text, const TextTotals& totals,
                                           const SysInfoRecord& record);

// Why value is no whole number from low to high, or "".
std::string SurveyNumberProblem(std::string_view value, int low, int high);

// Why name is no encoding this system can decode, or "".
std::string EncodingProblem(std::string_view name);

}  // namespace nimbrel::tool
