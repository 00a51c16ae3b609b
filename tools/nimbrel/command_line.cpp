// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <optional>
#include <utility>

#include "command_table.hpp"
#include "commands.hpp"
#include "escape.hpp"
#include "nearest_word.hpp"

namespace nimbrel::tool {

namespace {

bool IsHelpWord(const std::string& word) {
    return word == "-h" || word == "--help";
}

// "; did you mean "check"?" for the nearest of the names, or "".
std::string Suggestion(std::string_view word, const std::vector<std::string_view>& names) {
    const std::optional<std::string_view> nearest = NearestWord(word, names);
    return nearest ? "; did you mean \"" + std::string(*nearest) + "\"?" : std::string();
}

std::vector<std::string_view> OptionNames(const CommandSpec& command) {
    std::vector<std::string_view> names;
    for (const OptionSpec& option : command.options) {
        names.push_back(option.name);
    }
    names.push_back("--help");
    return names;
}

std::vector<std::string_view> CommandNames() {
    std::vector<std::string_view> names;
    for (const CommandSpec& command : Commands()) {
        names.push_back(command.name);
    }
    return names;
}

const OptionSpec* FindOption(const CommandSpec& command, std::string_view name) {
    for (const OptionSpec& option : command.options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Reads the option that words[i] names into invocation, with its value
// from the same word ("--host=cam") or the next; none when it is taken.
std::optional<Outcome> ReadOption(const CommandSpec& command, const std::vector<std::string>& words,
                                  std::size_t& i, Invocation& invocation) {
    const std::string& word = words[i];
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const OptionSpec* option = FindOption(command, name);
    if (option == nullptr) {
        return UsageFailure(
            &command, "unknown option " + Quoted(name) + Suggestion(name, OptionNames(command)));
    }
    if (invocation.Has(option->name)) {
        return UsageFailure(&command, "option " + name + " is given twice");
    }
    std::string value;
    if (option->valueName.empty()) {
        if (equals != std::string::npos) {
            return UsageFailure(&command, "option " + name + " takes no value");
        }
    } else if (equals != std::string::npos) {
        value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
        value = words[++i];
    } else {
        return UsageFailure(
            &command, "option " + name + " needs a value (" + std::string(option->valueName) + ")");
    }
    if (option->problem != nullptr) {
        const std::string problem = option->problem(value);
        if (!problem.empty()) {
            return UsageFailure(&command, name + ": " + Quoted(value) + " " + problem);
        }
    }
    invocation.options.emplace_back(option->name, value);
    return std::nullopt;
}

// The words after the command's name.  Options may stand before or after
// the operand; "--" ends the options, and "-" is an operand.
Outcome RunSubcommand(const CommandSpec& command, const std::vector<std::string>& words) {
    Invocation invocation;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsHelpWord(word)) {
            return Outcome{kExitOk, CommandHelp(command), {}, {}};
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            if (std::optional<Outcome> failure = ReadOption(command, words, i, invocation)) {
                return std::move(*failure);
            }
        } else if (command.operand.empty()) {
            return UsageFailure(&command, std::string(command.name) + " takes no argument, but " +
                                              Quoted(word) + " was given");
        } else if (invocation.operand && !command.operandRepeats) {
            return UsageFailure(&command, "one " + std::string(command.operand) + " only, but " +
                                              Quoted(word) + " follows " +
                                              Quoted(*invocation.operand));
        } else {
            if (!invocation.operand) {
                invocation.operand = word;
            }
            invocation.operands.push_back(word);
        }
    }
    if (command.operandRequired && !invocation.operand) {
        return UsageFailure(&command, std::string(command.operand) + " is required");
    }
    return command.run(invocation);
}

}  // namespace

Outcome RunCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) {
        return UsageFailure(nullptr, "a command is required");
    }
    const std::string& first = args.front();
    if (IsHelpWord(first)) {
        return Outcome{kExitOk, ProgramHelp(), {}, {}};
    }
    if (first == "--version") {
        if (args.size() > 1) {
            return UsageFailure(nullptr, "--version takes no argument");
        }
        return RunVersion(Invocation{});
    }
    if (first.size() > 1 && first[0] == '-') {
        return UsageFailure(nullptr, "unknown option " + Quoted(first) +
                                         Suggestion(first, {"--help", "--version"}));
    }
    const CommandSpec* command = FindCommand(first);
    if (command == nullptr) {
        return UsageFailure(nullptr,
                            "unknown command " + Quoted(first) + Suggestion(first, CommandNames()));
    }
    return RunSubcommand(*command, std::vector<std::string>(args.begin() + 1, args.end()));
}

}  // namespace nimbrel::tool
