// SPDX-License-Identifier: MIT
#include "fetch.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <variant>

#include "escape.hpp"
#include "terminal.hpp"

namespace nimbrel::tool {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// scheme "://" [userinfo "@"] authority rest; rest begins with "/", "?",
// "#" or is empty.
struct UrlParts {
    std::string scheme;  // lower case
    std::string userinfo;
    bool hasUserinfo = false;
    std::string authority;  // host[:port]
    std::string rest;
};

std::optional<UrlParts> SplitUrl(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    UrlParts parts;
    for (char c : url.substr(0, colon)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        parts.scheme += Lower(c);
    }
    std::string_view tail = url.substr(colon + 3);
    const std::size_t end = tail.find_first_of("/?#");
    std::string_view authority = tail.substr(0, end);
    parts.rest = end == std::string_view::npos ? std::string() : std::string(tail.substr(end));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        parts.hasUserinfo = true;
        parts.userinfo = std::string(authority.substr(0, at));
        authority.remove_prefix(at + 1);
    }
    parts.authority = std::string(authority);
    return parts;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Join(const UrlParts& parts) {
    return parts.scheme + "://" + parts.authority + parts.rest;
}

// A path without its "." and ".." segments, as a relative reference is
// resolved; the query and fragment stay as they are.  Done here, not left
// to the HTTP library: WinHTTP would send the segments as they stand.
std::string WithoutDotSegments(const std::string& reference) {
    const std::size_t tail = reference.find_first_of("?#");
    const std::string path = reference.substr(0, tail);
    std::vector<std::string> segments;
    std::size_t from = 1;  // past the leading "/"
    bool endsInDirectory = false;
    while (from <= path.size()) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string segment = path.substr(from, slash - from);
        endsInDirectory = segment == "." || segment == "..";
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (segment != ".") {
            segments.push_back(segment);
        }
        from = slash + 1;
    }
    std::string out;
    for (const std::string& segment : segments) {
        out += "/" + segment;
    }
    if (endsInDirectory || out.empty()) {
        out += "/";
    }
    return out + (tail == std::string::npos ? std::string() : reference.substr(tail));
}

// The address a Location header points to, from the address that sent it.
std::string ResolveLocation(const UrlParts& base, std::string_view location) {
    const std::size_t colon = location.find(':');
    const std::size_t slash = location.find_first_of("/?#");
    if (colon != std::string_view::npos && colon > 0 &&
        (slash == std::string_view::npos || colon < slash)) {
        return std::string(location);  // has a scheme of its own
    }
    if (location.substr(0, 2) == "//") {
        return base.scheme + ":" + std::string(location);
    }
    if (!location.empty() && location[0] == '/') {
        return base.scheme + "://" + base.authority + std::string(location);
    }
    std::string path = base.rest.substr(0, base.rest.find_first_of("?#"));
    const std::size_t lastSlash = path.rfind('/');
    path = lastSlash == std::string::npos ? std::string("/") : path.substr(0, lastSlash + 1);
    return base.scheme + "://" + base.authority + path + std::string(location);
}

struct ReasonPhrase {
    int status;
    std::string_view phrase;
};

constexpr ReasonPhrase kReasonPhrases[] = {
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

std::string HttpStatusText(int status) {
    std::string text = "HTTP " + std::to_string(status);
    for (const ReasonPhrase& row : kReasonPhrases) {
        if (row.status == status) {
            return text + " " + std::string(row.phrase);
        }
    }
    return text;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string SchemeList(const std::vector<std::string>& schemes) {
    std::string list;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == schemes.size() ? " or " : ", ") + schemes[i];
    }
    return list;
}

std::string UnauthorizedProblem(const ExchangeResult& exchange, const FetchSettings& settings) {
    std::string problem = HttpStatusText(401);
    std::vector<std::string> schemes;
    for (const std::string& scheme : exchange.authSchemes) {
        // The names as the protocol spells them, whatever case the device sent.
        std::string shown = scheme;
        if (StartsWithNoCase(scheme, "basic") && scheme.size() == 5) {
            shown = "Basic";
        } else if (StartsWithNoCase(scheme, "digest") && scheme.size() == 6) {
            shown = "Digest";
        }
        schemes.push_back(EscapeText(shown));
    }
    if (schemes.empty()) {
        return problem + ": the device asks for no known authentication scheme";
    }
    const std::string asked = SchemeList(schemes);
    if (!settings.credentials) {
        return problem + ": the device asks for " + asked +
               " authentication; give --user NAME (or NAME:PASSWORD)";
    }
    return problem + ": the device refused user " + Quoted(settings.credentials->user) +
           " (it asks for " + asked + " authentication)";
}

std::string CutShortProblem(const ExchangeResult& exchange) {
    if (exchange.contentLength) {
        return "body cut short: " + std::to_string(exchange.body.size()) + " of " +
               std::to_string(*exchange.contentLength) + " bytes arrived";
    }
    return "body cut short: the connection ended after " + std::to_string(exchange.body.size()) +
           " bytes, before the end of the chunked body";
}

FetchResult Fail(FetchStatus status, std::string problem, int httpStatus = 0) {
    FetchResult result;
    result.status = status;
    result.problem = std::move(problem);
    result.httpStatus = httpStatus;
    return result;
}

std::string TimeoutProblemText(const FetchSettings& settings) {
    return "timed out after " + std::to_string(settings.timeoutSeconds) + " s (--timeout)";
}

// The result of an exchange that got no response.
FetchResult ExchangeFailure(const ExchangeResult& got, const FetchSettings& settings) {
    switch (got.status) {
        case FetchStatus::kTimedOut:
            return Fail(FetchStatus::kTimedOut, TimeoutProblemText(settings));
        case FetchStatus::kUnreachable:
            return Fail(FetchStatus::kUnreachable, "unreachable (" + got.problem + ")");
        case FetchStatus::kUntrusted:
            return Fail(FetchStatus::kUntrusted,
                        "certificate not trusted (--cacert FILE adds a site's own authority; "
                        "--insecure skips the check)");
        case FetchStatus::kTooLarge:
            return Fail(FetchStatus::kTooLarge, "body too large: more than 16 MiB (" +
                                                    std::to_string(kMaxBodyBytes) +
                                                    " bytes), which is no device text");
        case FetchStatus::kCutShort: return Fail(FetchStatus::kCutShort, CutShortProblem(got));
        case FetchStatus::kNoAnswer:
            return Fail(FetchStatus::kNoAnswer,
                        "no answer: the connection ended without an HTTP response");
        default: break;
    }
    return Fail(got.status, got.problem);
}

// Credentials a URL names ("user:password@"), its password percent-decoded,
// or NIMBREL_PASSWORD's when it names only a user.
Credentials CredentialsOf(const std::string& userinfo) {
    const std::size_t colon = userinfo.find(':');
    Credentials credentials{PercentDecode(userinfo.substr(0, colon)), {}};
    if (colon != std::string::npos) {
        credentials.password = PercentDecode(userinfo.substr(colon + 1));
    } else if (const char* password = std::getenv("NIMBREL_PASSWORD")) {
        credentials.password = password;
    }
    return credentials;
}

// Where a redirect leads, or why it is not followed.  The user and
// password of a Location are never sent on; the first address's stay.
std::variant<UrlParts, FetchResult> Redirect(const UrlParts& current, const ExchangeResult& got,
                                             int redirectsSoFar) {
    const std::string target = ResolveLocation(current, got.location);
    std::optional<UrlParts> next = SplitUrl(target);
    if (!next || (next->scheme != "http" && next->scheme != "https")) {
        return Fail(FetchStatus::kRedirectRefused,
                    "redirected to " + Quoted(DisplayUrl(target)) +
                        ", refused: only http and https are followed",
                    got.httpStatus);
    }
    if (redirectsSoFar == kMaxRedirects) {
        return Fail(FetchStatus::kRedirectRefused,
                    "more than " + std::to_string(kMaxRedirects) + " redirects", got.httpStatus);
    }
    if (!next->rest.empty() && next->rest[0] == '/') {
        next->rest = WithoutDotSegments(next->rest);
    }
    next->hasUserinfo = false;
    next->userinfo.clear();
    return std::move(*next);
}

// The result of a response that is no redirect.
FetchResult Answer(ExchangeResult got, const FetchSettings& settings) {
    if (got.httpStatus == 401) {
        return Fail(FetchStatus::kHttpError, UnauthorizedProblem(got, settings), 401);
    }
    if (got.httpStatus < 200 || got.httpStatus > 299) {
        return Fail(FetchStatus::kHttpError, HttpStatusText(got.httpStatus), got.httpStatus);
    }
    if (got.contentLength && got.body.size() < *got.contentLength) {
        return Fail(FetchStatus::kCutShort, CutShortProblem(got));
    }
    FetchResult result;
    result.status = FetchStatus::kOk;
    result.body = std::move(got.body);
    result.httpStatus = got.httpStatus;
    return result;
}

}  // namespace

std::string TimeoutProblem(std::string_view value) {
    if (value.empty() || value.size() > 4) {
        return "is not a number of seconds from 1 to 3600";
    }
    for (char c : value) {
        if (c < '0' || c > '9') {
            return "is not a number of seconds from 1 to 3600";
        }
    }
    const int seconds = std::stoi(std::string(value));
    return seconds >= 1 && seconds <= 3600 ? std::string()
                                           : "is not a number of seconds from 1 to 3600";
}

std::string CaFileProblem(std::string_view value) {
    std::FILE* file = std::fopen(std::string(value).c_str(), "rb");
    if (file == nullptr) {
        return "cannot be read";
    }
    (void)std::fclose(file);
    return {};
}

bool IsFetchableUrl(std::string_view text) {
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
}

std::string DisplayUrl(std::string_view url) {
    std::optional<UrlParts> parts = SplitUrl(url);
    if (!parts || !parts->hasUserinfo) {
        return std::string(url);
    }
    const std::string user = parts->userinfo.substr(0, parts->userinfo.find(':'));
    const std::size_t schemeEnd = url.find("://");
    return std::string(url.substr(0, schemeEnd)) + "://" + user + "@" + parts->authority +
           parts->rest;
}

std::string UrlHost(std::string_view url) {
    const std::optional<UrlParts> parts = SplitUrl(url);
    if (!parts) {
        return {};
    }
    const std::string& authority = parts->authority;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

std::string StatusWord(const FetchResult& result) {
    switch (result.status) {
        case FetchStatus::kOk: return "ok";
        case FetchStatus::kUnreachable: return "unreachable";
        case FetchStatus::kTimedOut: return "timed out";
        case FetchStatus::kHttpError: return "HTTP " + std::to_string(result.httpStatus);
        case FetchStatus::kUntrusted: return "certificate not trusted";
        case FetchStatus::kTooLarge: return "body too large";
        case FetchStatus::kCutShort: return "body cut short";
        case FetchStatus::kNoAnswer: return "no answer";
        case FetchStatus::kRedirectRefused: return "redirect refused";
        case FetchStatus::kFailed: break;
    }
    return "failed";
}

std::string FetchFailureMessage(std::string_view url, const FetchResult& result) {
    return "cannot fetch " + EscapeText(DisplayUrl(url)) + ": " + result.problem;
}

FetchResult Fetch(const std::string& url, const FetchSettings& settingsGiven) {
    // Once for the process, whichever thread fetches first; the others wait.
    static std::once_flag backendReady;
    std::call_once(backendReady, InitializeBackend);
    std::optional<UrlParts> parts = SplitUrl(url);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
        return Fail(FetchStatus::kFailed, "not an http:// or https:// address");
    }
    if (parts->authority.empty()) {
        return Fail(FetchStatus::kFailed, "the address names no host");
    }
    FetchSettings settings = settingsGiven;
    if (parts->hasUserinfo && !settings.credentials) {
        settings.credentials = CredentialsOf(parts->userinfo);
    }
    const std::string origin = parts->scheme + "://" + parts->authority;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeoutSeconds);

    UrlParts current = *parts;
    for (int redirects = 0;; ++redirects) {
        Exchange exchange;
        exchange.url = Join(current);
        exchange.settings = &settings;
        exchange.sendCredentials =
            settings.credentials && current.scheme + "://" + current.authority == origin;
        exchange.deadline = deadline;
        ExchangeResult got = PerformExchange(exchange);
        if (got.status != FetchStatus::kOk) {
            return ExchangeFailure(got, settings);
        }
        if (!IsRedirect(got.httpStatus) || got.location.empty()) {
            return Answer(std::move(got), settings);
        }
        std::variant<UrlParts, FetchResult> next = Redirect(current, got, redirects);
        if (auto* refused = std::get_if<FetchResult>(&next)) {
            return std::move(*refused);
        }
        current = std::move(std::get<UrlParts>(next));
    }
}

SettingsOrFailure FetchSettingsOf(const CommandSpec& command, const Invocation& invocation) {
    SettingsOrFailure out;
    if (const auto timeout = invocation.Value("--timeout")) {
        out.settings.timeoutSeconds = std::stoi(*timeout);
    }
    out.settings.caFile = invocation.Value("--cacert");
    out.settings.insecure = invocation.Has("--insecure");
    if (out.settings.insecure) {
        out.warning =
            "nimbrel: warning: --insecure: HTTPS certificates are not checked, so the device "
            "may be anyone\n";
    }
    if (const auto user = invocation.Value("--user")) {
        const std::size_t colon = user->find(':');
        Credentials credentials{user->substr(0, colon), {}};
        if (credentials.user.empty()) {
            out.failure = UsageFailure(&command, "--user: the user name is empty");
            return out;
        }
        if (colon != std::string::npos) {
            credentials.password = user->substr(colon + 1);
        } else if (const char* password = std::getenv("NIMBREL_PASSWORD")) {
            credentials.password = password;
        } else if (std::optional<std::string> typed = ReadSecretFromTerminal(
                       "Password for " + EscapeText(credentials.user) + ": ")) {
            credentials.password = std::move(*typed);
        } else {
            out.failure = UsageFailure(
                &command, "--user " + EscapeText(credentials.user) +
                              ": no password, and no terminal to ask on: set NIMBREL_PASSWORD "
                              "or give NAME:PASSWORD");
            return out;
        }
        out.settings.credentials = std::move(credentials);
    }
    return out;
}

}  // namespace nimbrel::tool
