// The subcommands.  Each returns its whole output instead of writing
// it, so that a failing command leaves standard output empty.
#pragma once

#include <optional>
#include <string>

namespace nimbrel::tool {

enum ExitStatus : int {
    kExitOk = 0,
    kExitUnknown = 1,     // the model or friendly name is not in the catalogue
    kExitUnreadable = 2,  // the input file or standard input cannot be read
    kExitUsage = 64,      // bad command line
    kExitInternal = 70,   // the library failed (out of memory, a list it should not give)
    kExitOutput = 74,     // standard output could not be written
};

struct Outcome {
    int status = kExitOk;
    std::string out;  // for standard output; empty on failure but inspect's kExitUnknown
    std::string err;  // for standard error
};

Outcome RunParse(const std::string& path, bool json);
Outcome RunLookup(const std::string& query, bool byFriendlyName, bool json);
Outcome RunModels(bool json);
Outcome RunVersion(bool json);
// host, when given, has been accepted by HostProblem.
Outcome RunInspect(const std::string& path, const std::optional<std::string>& host, bool json);

}  // namespace nimbrel::tool
