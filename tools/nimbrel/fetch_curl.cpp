// SPDX-License-Identifier: MIT
// One HTTP exchange with libcurl.  Redirects, limits and messages are
// fetch.cpp's; this file maps libcurl's results onto them.
#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fetch.hpp"

namespace nimbrel::tool {

namespace {

// Context of both callbacks. OnBody can stop a transfer only through its return value, which
// libcurl reports as a plain write error, so tooLarge carries the real reason to the switch at the
// end of PerformExchange. result points at that method's local variable and is not owned.
struct Received {
    ExchangeResult* result;
    bool tooLarge = false;
};

// Only text is folded to lower case, so prefix must already be in lower case. The size check also
// bounds the loop, because a header line from libcurl has no terminating null.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Returns a view into text, not a copy, so the underlying buffer must outlive it. Text made of
// blanks alone comes back empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' ||
                             text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& received = *static_cast<Received*>(context);
    const std::size_t n = size * count;
    // Checked before the append, so the body never grows past the limit, and one of exactly
    // 16777216 bytes still passes. With 16777000 bytes held, a piece of 500 would make 16777500
    // and is refused.
    if (received.result->body.size() + n > kMaxBodyBytes) {
        received.tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    received.result->body.append(data, n);
    return n;
}

// Called once per header line of every response, the 401 that a Digest
// login answers included, so each status line starts the set afresh.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& result = *static_cast<Received*>(context)->result;
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (StartsWithNoCase(line, "http/")) {
        result.location.clear();
        result.authSchemes.clear();
        result.contentLength.reset();
    } else if (StartsWithNoCase(line, "location:")) {
        result.location = std::string(Trimmed(line.substr(9)));
    } else if (StartsWithNoCase(line, "www-authenticate:")) {
        const std::string_view value = Trimmed(line.substr(17));
        // Keeps the first word only: "Digest realm=..." gives "Digest". Without a separator
        // find_first_of gives npos and the whole value is taken.
        result.authSchemes.emplace_back(value.substr(0, value.find_first_of(" \t,")));
    } else if (StartsWithNoCase(line, "content-length:")) {
        // Copied because strtoull needs a terminated string. "Content-Length: 512" gives 512;
        // "12x" stops at the x and leaves the length unset.
        const std::string value(Trimmed(line.substr(15)));
        char* end = nullptr;
        const unsigned long long length = std::strtoull(value.c_str(), &end, 10);
        if (!value.empty() && end != nullptr && *end == '\0') {
            result.contentLength = static_cast<std::size_t>(length);
        }
    }
    return n;
}

}  // namespace

void InitializeBackend() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

ExchangeResult PerformExchange(const Exchange& exchange) {
    ExchangeResult result;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          exchange.deadline - std::chrono::steady_clock::now())
                          .count();
    // Must return here: libcurl reads a timeout of 0 as no timeout at all.
    if (left <= 0) {
        result.status = FetchStatus::kTimedOut;
        return result;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.problem = "the HTTP library could not start";
        return result;
    }
    // libcurl keeps the address of this local, so it has to live until the handle is cleaned up.
    Received received{&result};
    const FetchSettings& settings = *exchange.settings;
    curl_easy_setopt(curl, CURLOPT_URL, exchange.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    // Without this line libcurl's own connect limit of 300 seconds would apply and cut short a
    // longer --timeout, such as 600.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(left));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "nimbrel/" NIMBREL_TOOL_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
    // Device texts are small; no compressed encodings are asked for.
    if (exchange.sendCredentials) {
        // With two schemes allowed, libcurl first asks without a password and then answers the
        // server's challenge, preferring Digest. settings.credentials must be set whenever
        // sendCredentials is.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.credentials->user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.credentials->password.c_str());
    }
    // Takes precedence over caFile, which is ignored when both are given.
    if (settings.insecure) {
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    } else if (settings.caFile) {
        // The file's authorities beside the system's: the file as the CA
        // file, the system's folder of authorities as the CA path.
        char* systemPath = nullptr;
        // Asks for the folder libcurl was built with; it may have none, hence the fallback.
        curl_easy_getinfo(curl, CURLINFO_CAPATH, &systemPath);
        const std::string path = systemPath != nullptr ? systemPath : "/etc/ssl/certs";
        curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile->c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, path.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Read before the cleanup below, which ends the handle. It stays 0 when no response arrived.
    result.httpStatus = static_cast<int>(status);
    curl_easy_cleanup(curl);

    switch (code) {
        // A 404 or 500 lands here too, since libcurl is not told to fail on HTTP errors; the
        // caller judges httpStatus.
        case CURLE_OK: result.status = FetchStatus::kOk; break;
        case CURLE_COULDNT_CONNECT:
            result.status = FetchStatus::kUnreachable;
            result.problem = "cannot connect";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            result.status = FetchStatus::kUnreachable;
            result.problem = "host name not found";
            break;
        case CURLE_COULDNT_RESOLVE_PROXY:
            result.status = FetchStatus::kUnreachable;
            result.problem = "proxy not found";
            break;
        case CURLE_OPERATION_TIMEDOUT: result.status = FetchStatus::kTimedOut; break;
        case CURLE_PEER_FAILED_VERIFICATION: result.status = FetchStatus::kUntrusted; break;
        case CURLE_PARTIAL_FILE: result.status = FetchStatus::kCutShort; break;
        case CURLE_WRITE_ERROR:
            // A write error without the flag did not come from the size limit, so it stays a
            // general failure.
            result.status = received.tooLarge ? FetchStatus::kTooLarge : FetchStatus::kFailed;
            result.problem = "the body could not be kept";
            break;
        // Here and in the default case the status keeps its initial kFailed.
        case CURLE_SSL_CONNECT_ERROR: result.problem = "the TLS handshake failed"; break;
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY: result.status = FetchStatus::kNoAnswer; break;
        default: result.problem = "the connection failed"; break;
    }
    return result;
}

}  // namespace nimbrel::tool
