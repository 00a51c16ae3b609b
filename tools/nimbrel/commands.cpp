#include "commands.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "catalogue/catalogue_tables.hpp"
#include "input.hpp"
#include "inspect.hpp"
#include "json_output.hpp"
#include "nimbrel.h"
#include "record_view.hpp"
#include "text_output.hpp"

namespace nimbrel::tool {

namespace {

Outcome Failure(int status, const std::string& message) {
    return Outcome{status, {}, "nimbrel: " + message + "\n"};
}

Outcome Success(std::string out) {
    return Outcome{kExitOk, std::move(out), {}};
}

// The record of the text at path, or the failure to read it.
struct ParsedInput {
    std::unique_ptr<SysInfoRecord> record;
    Outcome failure;
};

ParsedInput ParseInput(const std::string& path) {
    const InputText input = ReadInput(path);
    if (!input.ok) {
        return {nullptr,
                Failure(kExitUnreadable, "cannot read " + InputName(path) + ": " + input.error)};
    }
    // The parser needs a zero-filled record; 11 KB is kept off the stack.
    auto record = std::make_unique<SysInfoRecord>();
    std::memset(record.get(), 0, sizeof(SysInfoRecord));
    Nimbrel_ParseSysInfo(input.text.c_str(), record.get());
    return {std::move(record), {}};
}

}  // namespace

Outcome RunParse(const std::string& path, bool json) {
    const ParsedInput parsed = ParseInput(path);
    if (!parsed.record) {
        return parsed.failure;
    }
    const SysInfoView view = ViewSysInfo(*parsed.record);
    return Success(json ? SysInfoJson(view) : SysInfoText(view));
}

// A model that is not in the catalogue still gets the device's part on
// standard output, and the status and message of an unknown model.
Outcome RunInspect(const std::string& path, const std::optional<std::string>& host, bool json) {
    const ParsedInput parsed = ParseInput(path);
    if (!parsed.record) {
        return parsed.failure;
    }
    const InspectView view = BuildInspectView(*parsed.record, host);
    Outcome outcome = Success(json ? InspectJson(view) : InspectText(view));
    if (!view.family) {
        outcome.status = kExitUnknown;
        outcome.err = "nimbrel: unknown model \"" + EscapeText(view.device.model) + "\"\n";
    }
    return outcome;
}

Outcome RunLookup(const std::string& query, bool byFriendlyName, bool json) {
    LookupView view;
    // Zero-filled, so that the bytes behind each copied text read as zero.
    std::memset(&view.params, 0, sizeof view.params);
    if (byFriendlyName) {
        if (Nimbrel_GetParamForServerByFriendlyName(query.c_str(), &view.params) < 0) {
            return Failure(kExitUnknown, "unknown friendly name \"" + EscapeText(query) + "\"");
        }
        view.friendlyName = query;
    } else {
        char friendlyName[NIMBREL_FRIENDLY_NAME_SIZE] = {};
        if (Nimbrel_GetMappingFriendlyName(query.c_str(), friendlyName) < 0 ||
            Nimbrel_GetParamForServer(query.c_str(), &view.params) < 0) {
            return Failure(kExitUnknown, "unknown model \"" + EscapeText(query) + "\"");
        }
        view.model = query;
        view.friendlyName = FieldText(friendlyName);
    }
    view.family = FamilyOfFriendlyName(view.friendlyName);
    return Success(json ? LookupJson(view) : LookupText(view));
}

Outcome RunModels(bool json) {
    char** list = nullptr;
    std::int32_t count = 0;
    if (Nimbrel_EnumerateSupportingMode(&list, &count) < 0) {
        return Failure(kExitInternal, "the library ran out of memory listing the models");
    }
    // Entry i of the list is row i of the catalogue, which gives the family.
    std::vector<ModelEntry> models;
    bool matches = count == static_cast<std::int32_t>(catalogue::kModelFamilyRows);
    for (std::size_t i = 0; matches && i < catalogue::kModelFamilyRows; ++i) {
        const catalogue::ModelFamilyRow& row = catalogue::ModelFamilyTable[i];
        char entry[NIMBREL_MODEL_NAME_SIZE];
        std::memcpy(entry, list[i], sizeof entry);
        ModelEntry model{FieldText(entry), FieldText(row.family)};
        matches = model.model == FieldText(row.model);
        models.push_back(std::move(model));
    }
    Nimbrel_FreeFriendlyNameList(&list);
    if (!matches) {
        return Failure(kExitInternal,
                       "the library's model list does not match the catalogue this tool was "
                       "built with");
    }
    return Success(json ? ModelsJson(models) : ModelsText(models));
}

Outcome RunVersion(bool json) {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t release = 0;
    std::uint8_t build = 0;
    Nimbrel_GetVersionInfo(&major, &minor, &release, &build);
    VersionView version;
    version.tool = NIMBREL_VERSION_STRING;
    version.library = std::to_string(major) + "." + std::to_string(minor) + "." +
                      std::to_string(release) + "." + std::to_string(build);
    return Success(json ? VersionJson(version) : VersionText(version));
}

}  // namespace nimbrel::tool
