// SPDX-License-Identifier: MIT
#include "url_text.hpp"

#include "escape.hpp"
#include "platform.hpp"

#include <string>
#include <utility>

namespace nimbrel::tool {

namespace {

constexpr std::int32_t kDefaultRtspPort = 554;
constexpr std::int32_t kLastPort = 65535;
constexpr std::size_t kMaxHostNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsAsciiDigit(c)) {
            return false;
        }
    }
    return !text.empty();
}

bool IsIPv6(const std::string& text) {
    return IsIPv6Address(text);
}

bool IsIPv4(const std::string& text) {
    return IsIPv4Address(text);
}

// What a character that no host name holds says about the mistake.
std::string ForeignCharacterProblem(std::string_view host, char c) {
    switch (c) {
        case ':': {
            const std::size_t zone = host.find('%');
            const std::string address(host.substr(0, zone));
            if (IsIPv6(address)) {
                return "an IPv6 address is written in brackets, as [" + EscapeText(address) + "]" +
                       (zone == std::string_view::npos ? "" : ", and without a zone index");
            }
            return "a port or a scheme does not belong in it";
        }
        case '@': return "user information does not belong in it";
        case '/':
        case '?':
        case '#': return "a path does not belong in it";
        case ' ': return "a space cannot stand in a host name";
        default: break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
        char buffer[8];
        (void)std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(byte));
        return std::string("the byte ") + buffer + " cannot stand in a host name";
    }
    return std::string("\"") + c + "\" cannot stand in a host name";
}

// A problem of one label of a host name, or "".
std::string LabelProblem(std::string_view label) {
    if (label.empty()) {
        return "it has an empty label";
    }
    if (label.size() > kMaxLabelLength) {
        return "a label is longer than 63 characters";
    }
    if (label.front() == '-' || label.back() == '-') {
        return "a label begins or ends with \"-\"";
    }
    return {};
}

// A problem of host, which begins with "[", as an IPv6 address in
// brackets, or "".
std::string BracketedProblem(std::string_view host) {
    if (host.size() < 2 || host.back() != ']') {
        return "an IPv6 address in brackets ends with \"]\", and no port follows it";
    }
    const std::string inside(host.substr(1, host.size() - 2));
    // A zone index is only meaningful on this machine, and inet_pton
    // would refuse it anyway; say why.
    const std::size_t zone = inside.find('%');
    if (zone != std::string::npos && IsIPv6(inside.substr(0, zone))) {
        return "an IPv6 zone index (" + Quoted(inside.substr(zone)) +
               ") cannot stand in an address";
    }
    if (IsIPv4(inside)) {
        return "an IPv4 address is written without brackets";
    }
    if (!IsIPv6(inside)) {
        std::string problem(1, '"');
        problem += EscapeText(inside);
        problem += "\" in brackets is not an IPv6 address";
        return problem;
    }
    return {};
}

// A problem of host, non-empty and of letters, digits, "-" and "." only,
// as a host name or an IPv4 address, or "".
std::string NameProblem(std::string_view host) {
    // The one trailing dot of an absolute name is allowed; it does not
    // count towards the length.
    std::string_view name = host;
    const bool trailingDot = name.back() == '.';
    if (trailingDot) {
        name.remove_suffix(1);
    }
    if (name.size() > kMaxHostNameLength) {
        return "it is longer than 253 characters";
    }
    std::string_view lastLabel;
    for (std::string_view rest = name;;) {
        const std::size_t dot = rest.find('.');
        lastLabel = rest.substr(0, dot);
        std::string problem = LabelProblem(lastLabel);
        if (!problem.empty()) {
            return problem;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }

    // No top-level domain is all digits: such a host is meant as an IPv4
    // address and must be a valid one.
    if (IsAllDigits(lastLabel)) {
        if (trailingDot) {
            return "an IPv4 address takes no trailing dot";
        }
        if (!IsIPv4(std::string(name))) {
            return "a name that ends in a number must be an IPv4 address, four dot-separated "
                   "decimal numbers from 0 to 255";
        }
    }
    return {};
}

bool KeptInPath(char c) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
        return true;
    }
    switch (c) {
        // unreserved
        case '-':
        case '.':
        case '_':
        case '~':
        // sub-delims
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        // the rest of a path segment's characters, and the separator
        case ':':
        case '@':
        case '/': return true;
        default: return false;
    }
}

// address holds the scheme and the authority; path follows, encoded.
std::string WithPath(std::string address, std::string_view path) {
    if (path.empty() || path.front() != '/') {
        address.push_back('/');
    }
    address.append(PercentEncodePath(path));
    return address;
}

}  // namespace

std::string HostProblem(std::string_view host) {
    if (host.empty()) {
        return "it is empty";
    }
    if (host.front() == '[') {
        return BracketedProblem(host);
    }
    for (const char c : host) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '-' && c != '.') {
            return ForeignCharacterProblem(host, c);
        }
    }
    return NameProblem(host);
}

std::string PercentEncodePath(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (KeptInPath(c)) {
            out.push_back(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kHex[byte >> 4U]);
            out.push_back(kHex[byte & 0xFU]);
        }
    }
    return out;
}

std::optional<std::int32_t> RtspPortOf(std::int32_t rtspPort) {
    if (rtspPort == 0) {
        return kDefaultRtspPort;
    }
    if (rtspPort < 0 || rtspPort > kLastPort) {
        return std::nullopt;
    }
    return rtspPort;
}

std::string RtspAddress(std::string_view host, std::int32_t port, std::string_view accessName) {
    return WithPath("rtsp://" + std::string(host) + ":" + std::to_string(port), accessName);
}

std::string HttpAddress(std::string_view host, std::optional<std::int32_t> port,
                        std::string_view path) {
    std::string authority = "http://";
    authority += host;
    if (port) {
        authority += ':';
        authority += std::to_string(*port);
    }
    return WithPath(std::move(authority), path);
}

std::string HttpPortProblem(std::string_view text) {
    std::int32_t value = 0;
    if (text.empty() || text.size() > 5) {
        return "is not a port number from 1 to 65535";
    }
    for (const char c : text) {
        if (!IsAsciiDigit(c)) {
            return "is not a port number from 1 to 65535";
        }
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kLastPort ? std::string()
                                            : "is not a port number from 1 to 65535";
}

}  // namespace nimbrel::tool
