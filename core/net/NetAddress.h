// A scale on the network as the user names it: "tcp://HOST:PORT" or "rfc2217://HOST:PORT".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

enum class NetKind { RawTcp, Rfc2217 };

struct NetAddress {
    NetKind kind = NetKind::RawTcp;
    std::string host;  // a name or an address; IPv6 without its brackets
    std::uint16_t port = 0;

    // "10.0.0.5:4001", "[::1]:4001": the form messages name the scale by.
    std::string Text() const;
    // The form ParseNetAddress reads.
    std::string Uri() const;
    friend bool operator==(const NetAddress&, const NetAddress&) = default;
};

// A name or an address the resolver may be given: letters, digits and . - _ : %, not starting
// with '-'.
bool IsNetworkHost(const std::string& host);

// Reads "tcp://HOST:PORT" or "rfc2217://HOST:PORT" (HOST may be "[v6 address]"); PORT 1 to
// 65535. Nothing for any other text.
std::optional<NetAddress> ParseNetAddress(const std::string& text);

}  // namespace vantrel
