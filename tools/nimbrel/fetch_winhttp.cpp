// SPDX-License-Identifier: MIT
// One HTTP exchange with WinHTTP.  Redirects, limits and messages are
// fetch.cpp's; this file maps WinHTTP's results onto them.
//
// WinHTTP takes no file of extra authorities, so the tool checks the
// server's certificate itself: WinHTTP is told to accept any certificate,
// and before the body is read (and before a password is sent) the chain is
// built against the system's store plus the authorities of --cacert and
// checked for the server's name.  The answer is then the same as on Linux.
// windows.h first: the other two need its types.
#include <windows.h>

#include <wincrypt.h>
#include <winhttp.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "fetch.hpp"

namespace nimbrel::tool {

namespace {

// Converts in two calls, the first to measure and the second to fill. Empty text returns early
// because MultiByteToWideChar fails on a length of 0. The length is passed explicitly, so n counts
// no terminating null and the string gets exactly the converted characters.
std::wstring Wide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int n =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// The reverse of Wide, with the same measuring call and the same early return for empty text.
std::string Narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n,
                        nullptr, nullptr);
    return narrow;
}

// Lets unique_ptr close session, connection and request handles on every return path. unique_ptr
// skips a null handle, so a failed open needs no special care.
struct HandleCloser {
    void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// With flags of 0 the store's memory stays until the last certificate context taken from it is
// freed, so the order of the two releases does not matter.
struct StoreCloser {
    void operator()(void* store) const { CertCloseStore(store, 0); }
};
using Store = std::unique_ptr<void, StoreCloser>;

// The proxy the usual environment variables name for scheme, as WinHTTP
// takes it ("host:port"), and the hosts that bypass it.
struct Proxy {
    std::wstring server;
    std::wstring bypass;
};

// An empty variable counts as unset, so the upper-case name is tried then as well. A null upper
// means there is no second name to try.
std::string Environment(const char* lower, const char* upper) {
    const char* value = std::getenv(lower);
    if (value == nullptr || *value == '\0') {
        value = upper != nullptr ? std::getenv(upper) : nullptr;
    }
    return value != nullptr ? std::string(value) : std::string();
}

std::optional<Proxy> ProxyFor(bool https) {
    // As libcurl reads them: http_proxy in lower case only (a CGI program
    // gets HTTP_PROXY from a request's header), HTTPS_PROXY in either.
    std::string server =
        https ? Environment("https_proxy", "HTTPS_PROXY") : Environment("http_proxy", nullptr);
    // No value means a direct connection; PerformExchange then opens its session without a proxy.
    if (server.empty()) {
        return std::nullopt;
    }
    const std::size_t scheme = server.find("://");
    if (scheme != std::string::npos) {
        server = server.substr(scheme + 3);
    }
    server = server.substr(0, server.find('/'));
    std::string bypass = Environment("no_proxy", "NO_PROXY");
    // The variable separates hosts with commas and WinHTTP with semicolons: "a,b" becomes "a;b".
    for (char& c : bypass) {
        c = c == ',' ? ';' : c;
    }
    return Proxy{Wide(server), Wide(bypass)};
}

// The authorities of a PEM file, in a store of their own.
Store LoadAuthorities(const std::string& path) {
    // A store in memory only, so the authorities of the file are not added to the system's own
    // stores.
    Store store(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // An unreadable file gives an empty store, not an error. The chain is then judged by the
    // system's authorities alone.
    if (file == nullptr || !store) {
        if (file != nullptr) {
            std::fclose(file);
        }
        return store;
    }
    std::string pem;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        pem.append(chunk, n);
    }
    std::fclose(file);
    constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
    for (std::size_t at = pem.find(kBegin); at != std::string::npos; at = pem.find(kBegin, at)) {
        // A block without its end line stops the search; the certificates added before it stay in
        // the store.
        const std::size_t end = pem.find(kEnd, at);
        if (end == std::string::npos) {
            break;
        }
        // The block keeps its BEGIN and END lines, because CRYPT_STRING_BASE64HEADER expects them.
        // The first decoding call only measures and the second fills der. A block that does not
        // decode is skipped and the loop goes on to the next one.
        const std::string block = pem.substr(at, end + kEnd.size() - at);
        DWORD size = 0;
        if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                                 CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr,
                                 nullptr) != 0) {
            std::vector<BYTE> der(size);
            if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                                     CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr,
                                     nullptr) != 0) {
                CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING, der.data(), size,
                                                 CERT_STORE_ADD_ALWAYS, nullptr);
            }
        }
        // Moves past the END line; without this the next find would return the same block for
        // ever.
        at = end + kEnd.size();
    }
    return store;
}

// Whether the server's certificate chains to an authority of the system
// or of --cacert and names host.
bool CertificateTrusted(HINTERNET request, const std::wstring& host,
                        const std::optional<std::string>& caFile) {
    PCCERT_CONTEXT certificate = nullptr;
    DWORD size = sizeof certificate;
    // Hands over a certificate context that this function must free, which it does just before its
    // last return. Without a certificate there is nothing to check and the answer is no.
    if (WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &certificate, &size) ==
            FALSE ||
        certificate == nullptr) {
        return false;
    }
    Store extra = caFile ? LoadAuthorities(*caFile) : Store();
    LPSTR serverUsage[] = {const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH)};
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof chainPara;
    // The certificate must be usable for server authentication; one issued only for another
    // purpose gives a chain error.
    chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
    chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = serverUsage;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // The extra store only offers certificates for building the chain and does not make them
    // trusted, so a root found there still comes back as untrusted. The null time means the
    // validity dates are checked against now.
    const BOOL built = CertGetCertificateChain(nullptr, certificate, nullptr, extra.get(),
                                               &chainPara, 0, nullptr, &chain);
    bool trusted = false;
    if (built != FALSE && chain != nullptr && chain->cChain > 0) {
        // An authority of --cacert is no root of the system's, so the chain
        // ends in an "untrusted root"; that is accepted when the root is one
        // of the file's.
        bool rootFromFile = false;
        const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
        if (extra && simple->cElement > 0) {
            // The last element is the root when the chain is complete. It must be the very
            // certificate stored from the file; a matching name is not enough.
            PCCERT_CONTEXT root = simple->rgpElement[simple->cElement - 1]->pCertContext;
            PCCERT_CONTEXT found = CertFindCertificateInStore(extra.get(), X509_ASN_ENCODING, 0,
                                                              CERT_FIND_EXISTING, root, nullptr);
            if (found != nullptr) {
                rootFromFile = true;
                CertFreeCertificateContext(found);
            }
        }
        // The chain's own verdict first: every error but an untrusted root
        // of the file's refuses it (a chain that ends before any root is
        // refused here too, whatever the policy check below says of it).
        // Revocation is not asked for, so its status is not known.
        DWORD errors = chain->TrustStatus.dwErrorStatus &
                       ~static_cast<DWORD>(CERT_TRUST_REVOCATION_STATUS_UNKNOWN |
                                           CERT_TRUST_IS_OFFLINE_REVOCATION);
        // Clears one bit and leaves the others. An expired certificate under a root of the file
        // has both the untrusted root and the time error set; the first is removed, the second
        // remains, and errors is not 0.
        if (rootFromFile) {
            errors &= ~static_cast<DWORD>(CERT_TRUST_IS_UNTRUSTED_ROOT);
        }
        SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
        ssl.cbSize = sizeof ssl;
        ssl.dwAuthType = AUTHTYPE_SERVER;
        // The policy check judges the root again, so it needs the same exception as the mask
        // above, or a root from the file would be refused here.
        ssl.fdwChecks = rootFromFile ? SECURITY_FLAG_IGNORE_UNKNOWN_CA : 0;
        ssl.pwszServerName = const_cast<wchar_t*>(host.c_str());
        CERT_CHAIN_POLICY_PARA policy{};
        policy.cbSize = sizeof policy;
        policy.pvExtraPolicyPara = &ssl;
        CERT_CHAIN_POLICY_STATUS status{};
        status.cbSize = sizeof status;
        // The function's return value only says that the check could be made; the verdict,
        // including whether the name matches host, is in status.dwError. Both are needed.
        trusted = errors == 0 &&
                  CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy,
                                                   &status) != FALSE &&
                  status.dwError == 0;
    }
    if (chain != nullptr) {
        CertFreeCertificateChain(chain);
    }
    CertFreeCertificateContext(certificate);
    return trusted;
}

// Reads one header in two calls: the first has no buffer and is expected to fail with the size
// needed, and any other outcome counts as no such header. index chooses among headers of the same
// name and is moved on by WinHTTP.
std::optional<std::wstring> Header(HINTERNET request, DWORD query, DWORD* index) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, index);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
        return std::nullopt;
    }
    // Sizes are in bytes, so they are divided by the width of a character. The value is cut
    // afterwards to the length the second call reports, which leaves out the terminating null.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    if (WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                            index) == FALSE) {
        return std::nullopt;
    }
    value.resize(size / sizeof(wchar_t));
    return value;
}

// The error of a call that failed, in fetch.hpp's terms.
void Failed(ExchangeResult& result, DWORD error, bool bodyStarted) {
    // These errors mean the same at any stage, so they come before the bodyStarted test: a timeout
    // while reading the body is kTimedOut, not kCutShort.
    switch (error) {
        case ERROR_WINHTTP_TIMEOUT: result.status = FetchStatus::kTimedOut; return;
        case ERROR_WINHTTP_CANNOT_CONNECT:
            result.status = FetchStatus::kUnreachable;
            result.problem = "cannot connect";
            return;
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            result.status = FetchStatus::kUnreachable;
            result.problem = "host name not found";
            return;
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
            result.status = FetchStatus::kFailed;
            result.problem = "the TLS handshake failed";
            return;
        default: break;
    }
    // Once the response has begun, any other error means the body did not arrive whole.
    if (bodyStarted) {
        result.status = FetchStatus::kCutShort;
        return;
    }
    if (error == ERROR_WINHTTP_CONNECTION_ERROR || error == ERROR_WINHTTP_INVALID_SERVER_RESPONSE) {
        result.status = FetchStatus::kNoAnswer;
        return;
    }
    result.status = FetchStatus::kFailed;
    result.problem = "the connection failed";
}

// Zero or negative once the deadline has passed; callers test for that before using the value as a
// timeout.
long long MillisecondsLeft(const Exchange& exchange) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(exchange.deadline -
                                                                 std::chrono::steady_clock::now())
        .count();
}

}  // namespace

// There is no state to set up per process: each exchange opens and closes its own session.
void InitializeBackend() {}

// Runs in a fixed order: read the address, open session, connection and request, send until there
// is a final response, then collect the headers and the body. Every failure returns early with the
// status set, and the handles close themselves.
ExchangeResult PerformExchange(const Exchange& exchange) {
    ExchangeResult result;
    const long long left = MillisecondsLeft(exchange);
    // Must not go on with 0, which WinHttpSetTimeouts takes as no limit.
    if (left <= 0) {
        result.status = FetchStatus::kTimedOut;
        return result;
    }
    const std::wstring url = Wide(exchange.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer asks WinHttpCrackUrl to point into url instead of
    // copying. The parts are not terminated, so they are copied below by length, and url must stay
    // alive until then.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) == FALSE) {
        result.problem = "the address cannot be read";
        return result;
    }
    const bool https = parts.nScheme == INTERNET_SCHEME_HTTPS;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path += std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // A fragment is not sent to a server: "/a?x=1#top" becomes "/a?x=1". This comes before the
    // test for an empty path, since the cut can leave nothing.
    if (const std::size_t fragment = path.find(L'#'); fragment != std::wstring::npos) {
        path.resize(fragment);
    }
    if (path.empty()) {
        path = L"/";
    }
    const FetchSettings& settings = *exchange.settings;

    const std::optional<Proxy> proxy = ProxyFor(https);
    const std::wstring agent = L"nimbrel/" + Wide(NIMBREL_TOOL_VERSION);
    // The session comes first because the connection is opened from it and the request from the
    // connection. Locals are destroyed in reverse order, so the request closes first. Without a
    // proxy variable the access type is a direct connection, so the proxy settings of the system
    // are not used.
    Handle session(WinHttpOpen(
        agent.c_str(), proxy ? WINHTTP_ACCESS_TYPE_NAMED_PROXY : WINHTTP_ACCESS_TYPE_NO_PROXY,
        proxy ? proxy->server.c_str() : WINHTTP_NO_PROXY_NAME,
        proxy && !proxy->bypass.empty() ? proxy->bypass.c_str() : WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        result.problem = "the HTTP library could not start";
        return result;
    }
    const int timeout = static_cast<int>(left);
    // The four limits are for resolving, connecting, sending and receiving. Each gets all the time
    // left, so together they do not bound the whole request; the body loop below checks the
    // deadline itself.
    WinHttpSetTimeouts(session.get(), timeout, timeout, timeout, timeout);
    Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection) {
        Failed(result, GetLastError(), false);
        return result;
    }
    Handle request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      https ? WINHTTP_FLAG_SECURE : 0));
    if (!request) {
        Failed(result, GetLastError(), false);
        return result;
    }
    // A redirect has to come back as a response, so that its Location reaches the caller, which
    // decides whether to follow it.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    // At this level WinHTTP does not answer a challenge with the Windows user's own login; only
    // the credentials set below are used.
    DWORD noLogon = WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_AUTOLOGON_POLICY, &noLogon, sizeof noLogon);
    if (https) {
        // Checked below by CertificateTrusted (or not at all: --insecure).
        DWORD ignore = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                       SECURITY_FLAG_IGNORE_CERT_DATE_INVALID |
                       SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
        // Without these flags the send would fail for a server that only an authority of --cacert
        // vouches for, before CertificateTrusted could look at it.
        WinHttpSetOption(request.get(), WINHTTP_OPTION_SECURITY_FLAGS, &ignore, sizeof ignore);
    }

    // Plain HTTP has no certificate and --insecure asks for no check, so both start out as
    // checked.
    bool checked = !https || settings.insecure;
    bool loggedIn = false;
    DWORD status = 0;
    // Runs at most twice. With a login the first pass sends no password and gets a 401, the
    // credentials are set, and the second pass sends them. loggedIn ends the loop after that, so a
    // wrong password comes back as a 401 instead of being tried again and again.
    for (;;) {
        if (WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                               WINHTTP_NO_REQUEST_DATA, 0, 0, 0) == FALSE ||
            WinHttpReceiveResponse(request.get(), nullptr) == FALSE) {
            Failed(result, GetLastError(), false);
            return result;
        }
        if (!checked) {
            // Has to follow the response, because the certificate is known only after the
            // handshake, and come before WinHttpSetCredentials, so that a refused server is not
            // sent the password.
            if (!CertificateTrusted(request.get(), host, settings.caFile)) {
                result.status = FetchStatus::kUntrusted;
                return result;
            }
            checked = true;
        }
        DWORD size = sizeof status;
        WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        if (status != 401 || !exchange.sendCredentials || loggedIn) {
            break;
        }
        DWORD supported = 0;
        DWORD first = 0;
        DWORD target = 0;
        if (WinHttpQueryAuthSchemes(request.get(), &supported, &first, &target) == FALSE) {
            break;
        }
        // Digest is preferred when both are offered, since Basic sends the password itself. With
        // neither, the 401 stands as the final response.
        const DWORD scheme =
            (supported & WINHTTP_AUTH_SCHEME_DIGEST) != 0  ? WINHTTP_AUTH_SCHEME_DIGEST
            : (supported & WINHTTP_AUTH_SCHEME_BASIC) != 0 ? WINHTTP_AUTH_SCHEME_BASIC
                                                           : 0;
        if (scheme == 0) {
            break;
        }
        const std::wstring user = Wide(settings.credentials->user);
        const std::wstring password = Wide(settings.credentials->password);
        WinHttpSetCredentials(request.get(), target, scheme, user.c_str(), password.c_str(),
                              nullptr);
        loggedIn = true;
    }
    result.httpStatus = static_cast<int>(status);
    if (auto location = Header(request.get(), WINHTTP_QUERY_LOCATION, WINHTTP_NO_HEADER_INDEX)) {
        result.location = Narrow(*location);
    }
    // Each turn reads the next WWW-Authenticate header, starting with index 0. The loop ends when
    // there is none left; the comparison with before also ends it if the index did not move, which
    // would otherwise repeat one header for ever.
    for (DWORD index = 0;;) {
        const DWORD before = index;
        auto challenge = Header(request.get(), WINHTTP_QUERY_WWW_AUTHENTICATE, &index);
        if (!challenge || index == before) {
            break;
        }
        const std::string text = Narrow(*challenge);
        const std::size_t start = text.find_first_not_of(" \t");
        if (start != std::string::npos) {
            // Keeps the scheme word: "Digest realm=..." gives "Digest". If no separator follows,
            // the count is huge and substr stops at the end of the text.
            result.authSchemes.push_back(
                text.substr(start, text.find_first_of(" \t,", start) - start));
        }
    }
    if (auto length =
            Header(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_NO_HEADER_INDEX)) {
        const std::string digits = Narrow(*length);
        char* end = nullptr;
        const unsigned long long value = std::strtoull(digits.c_str(), &end, 10);
        // The number must fill the whole value: "512" gives 512, while "12x" leaves contentLength
        // unset.
        if (!digits.empty() && end != nullptr && *end == '\0') {
            result.contentLength = static_cast<std::size_t>(value);
        }
    }

    char buffer[65536];
    for (;;) {
        // The time left is worked out again for every read and set as its timeout. With a fixed
        // timeout, a server sending a few bytes at a time could stretch the request far past the
        // deadline.
        const long long remaining = MillisecondsLeft(exchange);
        if (remaining <= 0) {
            result.status = FetchStatus::kTimedOut;
            return result;
        }
        DWORD receive = static_cast<DWORD>(remaining);
        WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
        DWORD got = 0;
        if (WinHttpReadData(request.get(), buffer, sizeof buffer, &got) == FALSE) {
            Failed(result, GetLastError(), true);
            return result;
        }
        // A successful read of 0 bytes is how WinHTTP marks the end of the body.
        if (got == 0) {
            break;
        }
        // Tested before the append, so the body never passes the limit; exactly kMaxBodyBytes is
        // accepted.
        if (result.body.size() + got > kMaxBodyBytes) {
            result.status = FetchStatus::kTooLarge;
            return result;
        }
        result.body.append(buffer, got);
    }
    // Set for any HTTP status, a 401 or 404 included; httpStatus tells them apart.
    result.status = FetchStatus::kOk;
    return result;
}

}  // namespace nimbrel::tool
