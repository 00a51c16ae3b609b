// SPDX-License-Identifier: MIT
// The subcommands: one row each, with its operand, its options and the
// function that runs it.  The command line, the help texts and the tests
// read this table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outcome.hpp"

namespace nimbrel::tool {

struct OptionSpec {
    std::string_view name;       // "--json"
    std::string_view valueName;  // "" for a flag, else the value's name in the usage
    std::string_view help;
    // Why a value cannot be taken, or "" when it can; null takes any value.
    std::string (*problem)(std::string_view value);
};

// What the command line gave one subcommand.
struct Invocation {
    std::optional<std::string> operand;  // the first operand
    std::vector<std::string> operands;   // every operand, for a command that takes several
    std::vector<std::pair<std::string_view, std::string>> options;  // name, value ("" for a flag)

    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
};

struct CommandSpec {
    std::string_view name;
    std::string_view summary;
    std::string_view operand;  // "FILE", "MODEL", "COMMAND", or "" for none
    bool operandRequired;
    bool operandRepeats;  // the operand may be given several times ("FILE...")
    std::string_view operandHelp;
    std::span<const OptionSpec> options;
    Outcome (*run)(const Invocation& invocation);
};

std::span<const CommandSpec> Commands();

// The row of a command, or null.
const CommandSpec* FindCommand(std::string_view name);

// "Usage: nimbrel parse [--json] ... [FILE]", and a line end.
std::string UsageLine(const CommandSpec& command);
// "Usage: nimbrel COMMAND ...", and a line end.
std::string ProgramUsageLine();

// The help of the program and of one command, as -h and help print them.
std::string ProgramHelp();
std::string CommandHelp(const CommandSpec& command);

// A usage error: the message, the usage of the command meant and a pointer
// to its help, on standard error; status 64.
Outcome UsageFailure(const CommandSpec* command, const std::string& message);

}  // namespace nimbrel::tool
