// SPDX-License-Identifier: MIT
// Fetching a device's text from an http:// or https:// address.  The rules
// (which schemes, how many redirects, how large a body, what each failure
// is called) live here once; a backend per system makes one HTTP exchange:
// libcurl on Linux (fetch_curl.cpp), WinHTTP on Windows
// (fetch_winhttp.cpp).  A password is held here and handed to the backend;
// it never reaches a message, a URL shown or a row.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_table.hpp"

namespace nimbrel::tool {

// A body larger than this is refused: no device text comes near it.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{16} * 1024 * 1024;
// Redirects followed before the fetch gives up.
inline constexpr int kMaxRedirects = 5;
inline constexpr int kDefaultTimeoutSeconds = 10;

struct Credentials {
    std::string user;
    std::string password;
};

struct FetchSettings {
    std::optional<Credentials> credentials;
    int timeoutSeconds = kDefaultTimeoutSeconds;  // for the whole request, redirects included
    std::optional<std::string> caFile;            // a PEM file of extra authorities
    bool insecure = false;                        // no certificate check at all
};

// How a fetch ended.  The words are the status column of a survey.
enum class FetchStatus {
    kOk,
    kUnreachable,      // no connection: refused, no route, name not found
    kTimedOut,         // the whole request took longer than the timeout
    kHttpError,        // an HTTP status other than 2xx
    kUntrusted,        // the server's certificate is not trusted
    kTooLarge,         // the body is over kMaxBodyBytes
    kCutShort,         // the connection ended before the body did
    kNoAnswer,         // the connection ended without an HTTP response
    kRedirectRefused,  // a redirect to another scheme, or too many
    kFailed,           // anything else the connection did wrong
};

struct FetchResult {
    FetchStatus status = FetchStatus::kFailed;
    std::string body;     // with kOk
    std::string problem;  // what happened, without the URL: "connection refused", ...
    int httpStatus = 0;   // the last HTTP status seen, 0 when none
};

// The survey status word of a result: "ok", "unreachable", "HTTP 404", ...
// A survey tries a device again after kUnreachable and kNoAnswer.
std::string StatusWord(const FetchResult& result);

// Whether text is an address the tool fetches (http:// or https://, in any
// case of the letters).
bool IsFetchableUrl(std::string_view text);

// url as the tool shows it: a password in it ("user:pass@") is left out.
// Not escaped: messages escape it, JSON and CSV quote it.
std::string DisplayUrl(std::string_view url);

// The host of an http(s) URL as an address names it ("[::1]" for IPv6),
// without user or port; "" when there is none.
std::string UrlHost(std::string_view url);

// Fetches url (its user and password, when it names them, are used unless
// settings has credentials of its own) and follows redirects.
FetchResult Fetch(const std::string& url, const FetchSettings& settingsGiven);

// The one line that reports a failed fetch, without "nimbrel: ".
std::string FetchFailureMessage(std::string_view url, const FetchResult& result);

// The fetch settings the options of a command give: --user (asking for the
// password on the terminal when neither the option nor NIMBREL_PASSWORD
// gives one), --timeout, --cacert, --insecure.  A usage failure, with a
// message that never holds the password, when they cannot be used.
struct SettingsOrFailure {
    FetchSettings settings;
    std::optional<Outcome> failure;
    std::string warning;  // for standard error: --insecure
};
SettingsOrFailure FetchSettingsOf(const CommandSpec& command, const Invocation& invocation);

// Why a value cannot be taken by --timeout or --cacert, or "".
std::string TimeoutProblem(std::string_view value);
std::string CaFileProblem(std::string_view value);

// The options above, for the command table.  --user takes any value and
// never shows it back: it may hold the password.
inline constexpr OptionSpec kUserOption{
    "--user", "NAME[:PASSWORD]",
    "log in as NAME (Basic or Digest, as the device asks); without a password, "
    "NIMBREL_PASSWORD or a prompt on the terminal gives it",
    nullptr};
inline constexpr OptionSpec kTimeoutOption{
    "--timeout", "SECONDS",
    "give up on a request after this long, redirects included (1 to 3600; default 10)",
    TimeoutProblem};
inline constexpr OptionSpec kCaCertOption{
    "--cacert", "FILE", "trust the authorities in this PEM file as well as the system's",
    CaFileProblem};
inline constexpr OptionSpec kInsecureOption{
    "--insecure", "", "do not check HTTPS certificates at all (says so on standard error)",
    nullptr};

// --- the backend ------------------------------------------------------------

// One HTTP GET, no redirect followed.
struct Exchange {
    std::string url;  // without user or password
    const FetchSettings* settings = nullptr;
    bool sendCredentials = false;  // the original host: Basic or Digest as the server asks
    std::chrono::steady_clock::time_point deadline;
};

struct ExchangeResult {
    // kOk when a response arrived (any HTTP status); otherwise how it failed.
    FetchStatus status = FetchStatus::kFailed;
    std::string problem;
    int httpStatus = 0;
    std::string location;                  // the Location header, if any
    std::vector<std::string> authSchemes;  // the schemes of the WWW-Authenticate headers
    std::string body;
    std::optional<std::size_t> contentLength;
};

ExchangeResult PerformExchange(const Exchange& exchange);
// What the backend sets up once per process (curl_global_init); Fetch calls
// it before its first exchange.
void InitializeBackend();

}  // namespace nimbrel::tool
