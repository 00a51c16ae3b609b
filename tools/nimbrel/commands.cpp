// SPDX-License-Identifier: MIT
#include "commands.hpp"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "escape.hpp"
#include "input.hpp"
#include "inspect.hpp"
#include "json_output.hpp"
#include "library_facts.hpp"
#include "line_report.hpp"
#include "nearest_word.hpp"
#include "nimbrel.h"
#include "record_fields.hpp"
#include "text_findings.hpp"
#include "text_output.hpp"

namespace nimbrel::tool {

namespace {

Outcome Success(std::string out) {
    return Outcome{kExitOk, std::move(out), {}, {}};
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// A parsed device text, the decoder for its texts and the warning its
// whole-text findings call for.
struct ParsedDevice {
    std::unique_ptr<SysInfoRecord> record;
    TextDecoder decoder;
    std::string warning;
    std::optional<Outcome> failure;
};

ParsedDevice ParseDevice(const CommandSpec& command, const Invocation& invocation) {
    ParsedDevice parsed;
    DeviceInput input = ReadDeviceInput(command, invocation);
    if (input.failure) {
        parsed.failure = std::move(input.failure);
        return parsed;
    }
    if (const auto name = invocation.Value("--encoding")) {
        parsed.decoder = TextDecoder::Named(*name).value_or(TextDecoder{});
    }
    // The parser needs a zero-filled record; 11 KB is kept off the stack.
    parsed.record = std::make_unique<SysInfoRecord>();
    std::memset(parsed.record.get(), 0, sizeof(SysInfoRecord));
    Nimbrel_ParseSysInfo(input.text.c_str(), parsed.record.get());
    parsed.warning = TextWarning(FindTextFindings(input.text, SummarizeText(input.text)),
                                 input.path, invocation.Has("--encoding"));
    return parsed;
}

std::string FriendlyNameMissReason(const std::string& name) {
    FamilyView family;
    const std::string upper = Upper(name);
    if (upper != name &&
        Nimbrel_GetParamForServerByFriendlyName(upper.c_str(), &family.params) >= 0) {
        return "case counts: " + Quoted(upper) + " is known";
    }
    return "a friendly name begins with one of the model prefixes that nimbrel models lists";
}

}  // namespace

Outcome Failure(int status, const std::string& message) {
    return Outcome{status, {}, "nimbrel: " + message + "\n", {}};
}

std::string EncodingProblem(std::string_view name) {
    return TextDecoder::Named(std::string(name))
               ? std::string()
               : "is no encoding this system can decode (try SHIFT_JIS, CP932 or LATIN1)";
}

Outcome RunParse(const Invocation& invocation) {
    ParsedDevice parsed = ParseDevice(*FindCommand("parse"), invocation);
    if (parsed.failure) {
        return std::move(*parsed.failure);
    }
    const DeviceView device{parsed.record.get(), &parsed.decoder};
    Outcome outcome = Success(invocation.Has("--json") ? SysInfoJson(device) : SysInfoText(device));
    outcome.err = parsed.warning;
    return outcome;
}

// A model that is not in the catalogue still gets the device's part on
// standard output, and the status and message of an unknown model.
Outcome RunInspect(const Invocation& invocation) {
    ParsedDevice parsed = ParseDevice(*FindCommand("inspect"), invocation);
    if (parsed.failure) {
        return std::move(*parsed.failure);
    }
    std::optional<std::int32_t> httpPort;
    if (const auto port = invocation.Value("--http-port")) {
        httpPort = static_cast<std::int32_t>(std::stol(*port));
    }
    const InspectView view = BuildInspectView(DeviceView{parsed.record.get(), &parsed.decoder},
                                              invocation.Value("--host"), httpPort);
    Outcome outcome = Success(invocation.Has("--json") ? InspectJson(view) : InspectText(view));
    outcome.err = parsed.warning;
    if (!view.family) {
        const std::string model(FieldText(parsed.record->Model));
        outcome.status = kExitUnknown;
        outcome.err +=
            "nimbrel: unknown model " + Quoted(model) + ": " + ModelMissReason(model) + "\n";
    }
    return outcome;
}

Outcome RunLookup(const Invocation& invocation) {
    const std::string query = invocation.operand.value_or("");
    LookupView view;
    if (invocation.Has("--by-friendly-name")) {
        // Zero-filled, so that the bytes behind each copied text read as zero.
        std::memset(&view.family.params, 0, sizeof view.family.params);
        if (Nimbrel_GetParamForServerByFriendlyName(query.c_str(), &view.family.params) < 0) {
            return Failure(kExitUnknown, "unknown friendly name " + Quoted(query) + ": " +
                                             FriendlyNameMissReason(query));
        }
        view.family.friendlyName = query;
        view.family.familyCode = FamilyCodeOfFriendlyName(query).value_or("");
    } else {
        std::optional<FamilyView> family = FindFamily(query);
        if (!family) {
            return Failure(kExitUnknown,
                           "unknown model " + Quoted(query) + ": " + ModelMissReason(query));
        }
        view.model = query;
        view.family = std::move(*family);
    }
    return Success(invocation.Has("--json") ? LookupJson(view) : LookupText(view));
}

Outcome RunModels(const Invocation& invocation) {
    return Success(invocation.Has("--json") ? ModelsJson() : ModelsText());
}

Outcome RunVersion(const Invocation& invocation) {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t release = 0;
    std::uint8_t build = 0;
    Nimbrel_GetVersionInfo(&major, &minor, &release, &build);
    VersionView version;
    version.tool = NIMBREL_VERSION_STRING;
    version.library = std::to_string(major) + "." + std::to_string(minor) + "." +
                      std::to_string(release) + "." + std::to_string(build);
    return Success(invocation.Has("--json") ? VersionJson(version) : VersionText(version));
}

Outcome RunHelp(const Invocation& invocation) {
    if (!invocation.operand) {
        return Success(ProgramHelp());
    }
    const CommandSpec* command = FindCommand(*invocation.operand);
    if (command == nullptr) {
        std::vector<std::string_view> names;
        for (const CommandSpec& known : Commands()) {
            names.push_back(known.name);
        }
        const auto nearest = NearestWord(*invocation.operand, names);
        return UsageFailure(
            FindCommand("help"),
            "unknown command " + Quoted(*invocation.operand) +
                (nearest ? "; did you mean \"" + std::string(*nearest) + "\"?" : std::string()));
    }
    return Success(CommandHelp(*command));
}

}  // namespace nimbrel::tool
