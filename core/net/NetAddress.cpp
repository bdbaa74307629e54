// NetAddress: the two URI schemes, a bracketed IPv6 host, a port in range.
#include "NetAddress.h"

#include <algorithm>
#include <charconv>

namespace vantrel {
namespace {

constexpr const char* kTcpScheme = "tcp://";
constexpr const char* kRfc2217Scheme = "rfc2217://";

std::optional<std::uint16_t> ParsePort(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

// Names and addresses only: the host goes to the resolver and into messages, nothing else.
bool IsNetworkHost(const std::string& host) {
    if (host.empty() || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_' || c == ':' || c == '%';
    });
}

std::string NetAddress::Text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string NetAddress::Uri() const {
    return std::string(kind == NetKind::Rfc2217 ? kRfc2217Scheme : kTcpScheme) + Text();
}

std::optional<NetAddress> ParseNetAddress(const std::string& text) {
    NetAddress address;
    std::string rest;
    if (text.starts_with(kTcpScheme)) {
        rest = text.substr(std::char_traits<char>::length(kTcpScheme));
    } else if (text.starts_with(kRfc2217Scheme)) {
        address.kind = NetKind::Rfc2217;
        rest = text.substr(std::char_traits<char>::length(kRfc2217Scheme));
    } else {
        return std::nullopt;
    }
    std::string portText;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find("]:");
        if (close == std::string::npos) return std::nullopt;
        address.host = rest.substr(1, close - 1);
        portText = rest.substr(close + 2);
    } else {
        const std::size_t colon = rest.find(':');
        if (colon == std::string::npos || rest.find(':', colon + 1) != std::string::npos) {
            return std::nullopt;
        }
        address.host = rest.substr(0, colon);
        portText = rest.substr(colon + 1);
    }
    const auto port = ParsePort(portText);
    if (!port || !IsNetworkHost(address.host)) return std::nullopt;
    address.port = *port;
    return address;
}

}  // namespace vantrel
