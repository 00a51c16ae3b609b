// SPDX-License-Identifier: MIT
// The manual page, the bash completion and docs/cli.md describe the command
// line that the tool's table (tools/nimbrel/command_table.cpp) and its exit
// statuses (outcome.hpp) define.  A command, an option or a status added to
// the table fails these tests until each of the three says so too; the
// message names the file, the place in it and the text the table gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_table.hpp"
#include "outcome.hpp"

namespace {

using nimbrel::tool::Commands;
using nimbrel::tool::CommandSpec;
using nimbrel::tool::OptionSpec;

const std::string kManualPage = "tools/nimbrel/nimbrel.1.in";
const std::string kCompletion = "tools/nimbrel/nimbrel.bash-completion";
const std::string kCliDoc = "docs/cli.md";
const std::string kTable = "the command table (tools/nimbrel/command_table.cpp)";

std::vector<std::string> Lines(const std::string& relativePath) {
    std::ifstream in(std::string(NIMBREL_SOURCE_DIR) + "/" + relativePath);
    EXPECT_TRUE(in) << "cannot read " << relativePath;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// "inspect [--host HOST] ... [FILE]": a command's usage without "Usage: nimbrel ".
std::string Usage(const CommandSpec& command) {
    std::string line = nimbrel::tool::UsageLine(command);
    line.erase(0, std::string("Usage: nimbrel ").size());
    line.pop_back();
    return line;
}

// "--encoding NAME", "--json": an option as the usage writes it.
std::string Term(const OptionSpec& option) {
    return option.valueName.empty()
               ? std::string(option.name)
               : std::string(option.name) + " " + std::string(option.valueName);
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// The lines of a manual page section, from ".SH NAME" to the next ".SH".
std::vector<std::string> Section(const std::vector<std::string>& page, const std::string& name) {
    std::vector<std::string> lines;
    auto line = std::find(page.begin(), page.end(), ".SH " + name);
    EXPECT_NE(line, page.end()) << kManualPage << " has no section .SH " << name;
    for (; line != page.end() && ++line != page.end() && line->rfind(".SH ", 0) != 0;) {
        lines.push_back(*line);
    }
    return lines;
}

// What a roff macro line shows: ".BR check \" [\" \\-\\-json ..." as
// "check [--json] [FILE]" (the arguments of .BR and .BI are set side by
// side; .B sets its whole line).
std::string Shown(const std::string& macroLine) {
    const std::size_t space = macroLine.find(' ');
    const std::string macro = macroLine.substr(0, space);
    std::string rest = space == std::string::npos ? "" : macroLine.substr(space + 1);
    std::string shown;
    if (macro == ".B") {
        shown = rest;
    } else {
        for (std::size_t i = 0; i < rest.size();) {
            if (rest[i] == ' ') {
                ++i;
            } else if (rest[i] == '"') {
                const std::size_t end = rest.find('"', i + 1);
                shown += rest.substr(i + 1, end - i - 1);
                i = end == std::string::npos ? rest.size() : end + 1;
            } else {
                const std::size_t end = std::min(rest.find(' ', i), rest.size());
                shown += rest.substr(i, end - i);
                i = end;
            }
        }
    }
    // Font changes (\fB, \fI, \fR) show nothing; "\-" shows a minus.
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown.compare(i, 2, "\\f") == 0 && i + 2 < shown.size()) {
            i += 2;
        } else if (shown.compare(i, 2, "\\-") == 0) {
            text += '-';
            ++i;
        } else {
            text += shown[i];
        }
    }
    return text;
}

// The text between KEY=" and the next ", when LINE holds KEY=".
std::optional<std::string> QuotedValue(const std::string& line, const std::string& key) {
    const std::size_t start = line.find(key + "=\"");
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t from = start + key.size() + 2;
    return line.substr(from, line.find('"', from) - from);
}

// "models|version" of a line "    models|version) ...": a case label.
std::optional<std::string> CaseLabel(const std::string& line) {
    const std::size_t from = line.find_first_not_of(' ');
    const std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz|-", from);
    if (from == std::string::npos || end == from || end == std::string::npos || line[end] != ')') {
        return std::nullopt;
    }
    return line.substr(from, end - from);
}

// The statuses a text lists: "Exit status: 0 success; 1 ...; 64 bad usage"
// gives "0 1 64" (a number at the start or after ": " or "; ", then a space).
std::string StatusesIn(const std::string& text) {
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts =
            i == 0 || (i >= 2 && text[i - 1] == ' ' && (text[i - 2] == ':' || text[i - 2] == ';'));
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
            ++end;
        }
        if (starts && end > i && end < text.size() && text[end] == ' ') {
            numbers.push_back(text.substr(i, end - i));
        }
    }
    return Joined(numbers);
}

std::string TableStatuses() {
    std::vector<std::string> numbers;
    for (const auto& row : nimbrel::tool::kExitStatuses) {
        numbers.push_back(std::to_string(row.status));
    }
    return Joined(numbers);
}

// What the tag line after each ".TP" of a manual page section shows, in order.
std::vector<std::string> TaggedTerms(const std::string& sectionName) {
    std::vector<std::string> shown;
    const std::vector<std::string> section = Section(Lines(kManualPage), sectionName);
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] == ".TP") {
            shown.push_back(Shown(section[i + 1]));
        }
    }
    return shown;
}

// Each command's usage, in the order of the table.
std::vector<std::string> TableUsages() {
    std::vector<std::string> usages;
    for (const CommandSpec& command : Commands()) {
        usages.push_back(Usage(command));
    }
    return usages;
}

TEST(CommandLineDocs, ManualPageListsEachCommandWithTheTablesUsage) {
    EXPECT_EQ(TaggedTerms("COMMANDS"), TableUsages())
        << kManualPage << ", section COMMANDS: one .TP entry per command, "
        << "in the order of " << kTable << ", each headed by its usage";
}

TEST(CommandLineDocs, ManualPageDescribesEveryOption) {
    const std::vector<std::string> terms = TaggedTerms("OPTIONS");
    const std::set<std::string> shown(terms.begin(), terms.end());
    std::set<std::string> expected{"-h, --help"};
    for (const CommandSpec& command : Commands()) {
        for (const OptionSpec& option : command.options) {
            expected.insert(Term(option));
        }
    }
    EXPECT_EQ(shown, expected) << kManualPage << ", section OPTIONS: one .TP entry per option of "
                               << kTable << " (and -h, --help)";
}

TEST(CommandLineDocs, ManualPageAndCliDocListTheExitStatuses) {
    std::string manual;
    for (const std::string& line : Section(Lines(kManualPage), "EXIT STATUS")) {
        manual += line + " ";
    }
    EXPECT_EQ(StatusesIn(manual), TableStatuses())
        << kManualPage << ", section EXIT STATUS: the statuses of tools/nimbrel/outcome.hpp";

    std::string doc;
    for (const std::string& line : Lines(kCliDoc)) {
        if (line.rfind("Exit status:", 0) == 0 || (!doc.empty() && !line.empty())) {
            doc += line + " ";
        } else if (!doc.empty()) {
            break;
        }
    }
    EXPECT_EQ(StatusesIn(doc), TableStatuses())
        << kCliDoc << ", paragraph \"Exit status:\": the statuses of tools/nimbrel/outcome.hpp";
}

TEST(CommandLineDocs, CliDocTablesEachCommandWithItsUsage) {
    // The first cells of the "| `...` | ..." rows of the first such table;
    // later tables (the survey's columns) are not the commands'.
    std::vector<std::string> rows;
    for (const std::string& line : Lines(kCliDoc)) {
        const std::size_t end = line.find("` |");
        if (line.rfind("| `", 0) == 0 && end != std::string::npos) {
            rows.push_back(line.substr(3, end - 3));
        } else if (!rows.empty()) {
            break;
        }
    }
    EXPECT_EQ(rows, TableUsages())
        << kCliDoc << ", the table of commands: one row per command, in the "
        << "order of " << kTable << ", its first cell the usage";
}

TEST(CommandLineDocs, CompletionOffersEachCommandAndItsOptions) {
    const std::vector<std::string> script = Lines(kCompletion);
    std::vector<std::string> names;
    for (const CommandSpec& command : Commands()) {
        names.emplace_back(command.name);
    }
    std::string commands;
    std::map<std::string, std::string> offered;  // command -> its options=
    std::set<std::string> valueOptions;          // the labels of "case $prev"
    std::vector<std::string> labels;
    std::string block;  // "words" or "prev": the case statement we are in
    for (const std::string& line : script) {
        if (const auto value = QuotedValue(line, "local commands")) {
            commands = *value;
        } else if (line.find("case ${words[1]} in") != std::string::npos) {
            block = "words";
        } else if (line.find("case $prev in") != std::string::npos) {
            block = "prev";
        } else if (line.find("esac") != std::string::npos) {
            block.clear();
        }
        const auto label = CaseLabel(line);
        if (!block.empty() && label) {
            labels.clear();
            std::stringstream words(*label);
            for (std::string word; std::getline(words, word, '|');) {
                labels.push_back(word);
                if (block == "prev") {
                    valueOptions.insert(word);
                }
            }
        }
        const auto options = QuotedValue(line, "options");
        if (block == "words" && options) {
            for (const std::string& name : labels) {
                offered[name] = *options;
            }
        }
    }
    EXPECT_EQ(commands, Joined(names))
        << kCompletion << ": local commands=\"...\" names the commands of " << kTable;

    std::set<std::string> expectedValueOptions;
    for (const CommandSpec& command : Commands()) {
        std::vector<std::string> options;
        for (const OptionSpec& option : command.options) {
            options.emplace_back(option.name);
            if (!option.valueName.empty()) {
                expectedValueOptions.insert(std::string(option.name));
            }
        }
        if (options.empty()) {
            continue;  // help completes a command's name
        }
        options.emplace_back("--help");
        EXPECT_EQ(offered[std::string(command.name)], Joined(options))
            << kCompletion << ": in case ${words[1]}, the options=\"...\" of '" << command.name
            << "' are its options in " << kTable << ", then --help";
    }
    EXPECT_EQ(valueOptions, expectedValueOptions)
        << kCompletion << ": case $prev has one label for each option of " << kTable
        << " that takes a value (it completes the value, or nothing)";
}

}  // namespace
