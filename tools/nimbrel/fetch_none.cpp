// SPDX-License-Identifier: MIT
// A tool built without an HTTP library: every URL fails, and says why.
#include "fetch.hpp"

namespace nimbrel::tool {

void InitializeBackend() {}

ExchangeResult PerformExchange(const Exchange&) {
    ExchangeResult result;
    result.status = FetchStatus::kFailed;
    result.problem =
        "this nimbrel was built without libcurl, so it reads files only (save the text first)";
    return result;
}

}  // namespace nimbrel::tool
