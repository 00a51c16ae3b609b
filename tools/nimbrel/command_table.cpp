// SPDX-License-Identifier: MIT
#include "command_table.hpp"

#include <algorithm>

#include "commands.hpp"
#include "fetch.hpp"
#include "url_text.hpp"

namespace nimbrel::tool {

namespace {

std::string HostOptionProblem(std::string_view value) {
    const std::string problem = HostProblem(value);
    return problem.empty() ? problem : "is not a host name or an IP address: " + problem;
}

constexpr OptionSpec kJson{"--json", "", "print one JSON object (docs/<command>.schema.json)",
                           nullptr};
constexpr OptionSpec kEncoding{"--encoding", "NAME",
                               "decode the device's texts from this encoding (SHIFT_JIS, CP932, "
                               "LATIN1, ...) for display and JSON",
                               EncodingProblem};

constexpr OptionSpec kCheckOptions[] = {
    kJson,
    {"--problems", "", "print only the lines that were not used whole, and the summaries", nullptr},
    kUserOption,
    kTimeoutOption,
    kCaCertOption,
    kInsecureOption,
};
constexpr OptionSpec kParseOptions[] = {
    kJson, kEncoding, kUserOption, kTimeoutOption, kCaCertOption, kInsecureOption,
};
constexpr OptionSpec kInspectOptions[] = {
    {"--host", "HOST",
     "the device's host name or IP address ([...] for IPv6): print its RTSP and HTTP addresses",
     HostOptionProblem},
    {"--http-port", "N", "the HTTP port the addresses use (1 to 65535; default: none, i.e. 80)",
     HttpPortProblem},
    kJson,
    kEncoding,
    kUserOption,
    kTimeoutOption,
    kCaCertOption,
    kInsecureOption,
};
constexpr OptionSpec kLookupOptions[] = {
    {"--by-friendly-name", "", "MODEL is a friendly name: look it up without deriving one",
     nullptr},
    kJson,
};
std::string JobsProblem(std::string_view value) {
    return SurveyNumberProblem(value, 1, 256);
}
std::string RetriesProblem(std::string_view value) {
    return SurveyNumberProblem(value, 0, 10);
}
std::string FormatProblem(std::string_view value) {
    return value == "jsonl" || value == "csv" ? std::string() : "is not jsonl or csv";
}
constexpr OptionSpec kSurveyOptions[] = {
    {"--from", "FILE", "read the sources from FILE, one a line (- for standard input; # comments)",
     nullptr},
    {"--url", "TEMPLATE",
     "make a URL of each bare source: it replaces {host} (e.g. 'http://{host}/sysinfo')", nullptr},
    {"--jobs", "N", "fetch at most N devices at once (1 to 256; default 16)", JobsProblem},
    {"--retries", "N", "try a device again N times when its connection fails (0 to 10; default 1)",
     RetriesProblem},
    {"--format", "FORMAT", "jsonl (default; docs/survey.schema.json) or csv", FormatProblem},
    {"--output", "FILE", "write the rows to FILE instead of standard output", nullptr},
    kUserOption,
    kTimeoutOption,
    kCaCertOption,
    kInsecureOption,
};
constexpr OptionSpec kModelsOptions[] = {kJson};
constexpr OptionSpec kVersionOptions[] = {kJson};

constexpr CommandSpec kCommands[] = {
    {"check", "Explain line by line what the library takes from a device text", "FILE", false, true,
     "the texts to check: files, http:// or https:// URLs, or - for standard input", kCheckOptions,
     RunCheck},
    {"parse", "Parse a device information text and print its record", "FILE", false, false,
     "the text to parse: a file, an http:// or https:// URL, or - for standard input",
     kParseOptions, RunParse},
    {"inspect", "Show what a device is and how to talk to it, from its information text", "FILE",
     false, false, "the device's text: a file, an http:// or https:// URL, or - for standard input",
     kInspectOptions, RunInspect},
    {"survey", "Read every device of a site and write one row per device", "SOURCE", false, true,
     "a device text's URL or file, a folder of saved texts, or a name for --url", kSurveyOptions,
     RunSurvey},
    {"lookup", "Show the friendly name and the family parameters of a model", "MODEL", true, false,
     "the device's model string, as its Model line gives it", kLookupOptions, RunLookup},
    {"models", "List the catalogue's model prefixes with their family codes", "", false, false, "",
     kModelsOptions, RunModels},
    {"version", "Show the tool's and the library's version", "", false, false, "", kVersionOptions,
     RunVersion},
    {"help",
     "Show the help of the program or of one command",
     "COMMAND",
     false,
     false,
     "the command to explain",
     {},
     RunHelp},
};

constexpr std::size_t kHelpColumn = 24;

// Examples at the head of the help: the program's, and each command's.
struct Example {
    std::string_view command;  // "" for the program's help
    std::string_view line;
    std::string_view what;
};

constexpr Example kExamples[] = {
    {"", "nimbrel check device.txt", "what the library takes from each line, and why not"},
    {"", "nimbrel inspect --host 192.0.2.40 device.txt", "the device, its family, its addresses"},
    {"", "nimbrel lookup QB2169-NV01", "the family parameters of a model"},
    {"check", "nimbrel check device.txt", "every line with its verdict"},
    {"check", "nimbrel check --problems *.txt", "only the lines not used whole, file by file"},
    {"parse", "nimbrel parse device.txt", "the record the library fills"},
    {"parse", "nimbrel parse --encoding SHIFT_JIS --json device.txt", "as JSON, the texts decoded"},
    {"inspect", "nimbrel inspect --host 192.0.2.40 device.txt", "with RTSP and HTTP addresses"},
    {"inspect", "curl -s http://192.0.2.40/sysinfo | nimbrel inspect -",
     "a text from standard input"},
    {"lookup", "nimbrel lookup QB2169-NV01", "a model string as a device reports it"},
    {"lookup", "nimbrel lookup --by-friendly-name QB2169", "a model prefix"},
};

void Examples(std::string& out, std::string_view command) {
    std::string lines;
    for (const Example& example : kExamples) {
        if (example.command == command) {
            lines +=
                "  " + std::string(example.line) + "\n      " + std::string(example.what) + "\n";
        }
    }
    if (!lines.empty()) {
        out += "\nExamples:\n" + lines;
    }
}

void HelpLine(std::string& out, std::string_view term, std::string_view text) {
    std::string line = "  " + std::string(term);
    line.append(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
    out += line + std::string(text) + "\n";
}

// text in lines of at most kTextWidth bytes, broken at single spaces.
std::string Wrapped(std::string_view text) {
    constexpr std::size_t kTextWidth = 79;
    std::string out;
    while (text.size() > kTextWidth) {
        std::size_t cut = text.rfind(' ', kTextWidth);
        while (cut > 0 && text[cut - 1] == ' ') {
            --cut;  // keep a double space whole
        }
        out += std::string(text.substr(0, cut)) + "\n";
        text.remove_prefix(text.find_first_not_of(' ', cut));
    }
    return out + std::string(text) + "\n";
}

}  // namespace

bool Invocation::Has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(),
                       [name](const auto& option) { return option.first == name; });
}

std::optional<std::string> Invocation::Value(std::string_view name) const {
    for (const auto& option : options) {
        if (option.first == name) {
            return option.second;
        }
    }
    return std::nullopt;
}

std::span<const CommandSpec> Commands() {
    return kCommands;
}

const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& command : kCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

std::string UsageLine(const CommandSpec& command) {
    std::string line = "Usage: nimbrel " + std::string(command.name);
    for (const OptionSpec& option : command.options) {
        line += " [";
        line += option.name;
        if (!option.valueName.empty()) {
            line += ' ';
            line += option.valueName;
        }
        line += "]";
    }
    if (!command.operand.empty()) {
        const std::string operand =
            std::string(command.operand) + (command.operandRepeats ? "..." : "");
        line += command.operandRequired ? " " + operand : " [" + operand + "]";
    }
    return line + "\n";
}

std::string ProgramUsageLine() {
    return "Usage: nimbrel COMMAND [OPTIONS] [ARGUMENT]\n";
}

std::string ProgramHelp() {
    std::string out = ProgramUsageLine();
    Examples(out, "");
    out += "\nDescribes network video devices with the Nimbrel library.\n\nCommands:\n";
    for (const CommandSpec& command : kCommands) {
        HelpLine(out, command.name, command.summary);
    }
    out += "\nOptions:\n";
    HelpLine(out, "-h, --help", "show this help; COMMAND --help shows a command's");
    HelpLine(out, "--version", "show the tool's and the library's version");
    std::string statuses = "Exit status:";
    for (const ExitStatusRow& row : kExitStatuses) {
        statuses += ' ';
        statuses += std::to_string(row.status);
        statuses += ' ';
        statuses += row.meaning;
        statuses += ';';
    }
    statuses.back() = '.';
    out += '\n';
    out += Wrapped(statuses + "  See 'nimbrel help COMMAND' and the nimbrel(1) manual.");
    return out;
}

std::string CommandHelp(const CommandSpec& command) {
    std::string out = UsageLine(command);
    Examples(out, command.name);
    out += '\n';
    out += command.summary;
    out += ".\n";
    if (!command.operand.empty()) {
        out += "\nArguments:\n";
        HelpLine(out, command.operand, command.operandHelp);
    }
    out += "\nOptions:\n";
    for (const OptionSpec& option : command.options) {
        std::string term(option.name);
        if (!option.valueName.empty()) {
            term += ' ';
            term += option.valueName;
        }
        HelpLine(out, term, option.help);
    }
    HelpLine(out, "-h, --help", "show this help");
    return out;
}

Outcome UsageFailure(const CommandSpec* command, const std::string& message) {
    std::string err = "nimbrel: " + message + "\n";
    if (command != nullptr) {
        err += UsageLine(*command);
        err += "Run 'nimbrel help " + std::string(command->name) + "' for more.\n";
    } else {
        err += ProgramUsageLine();
        err += "Run 'nimbrel help' for the commands.\n";
    }
    return Outcome{kExitUsage, {}, err, {}};
}

}  // namespace nimbrel::tool
