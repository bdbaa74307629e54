// The scale on the network the user set up (host, TCP port, COM port control), as the profile
// keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "NetAddress.h"

namespace vantrel {

class ProfileStore;

struct NetworkScale {
    std::string host;  // empty: no scale on the network
    std::int32_t port = 4001;
    // The device server takes the line settings by Telnet COM port control; otherwise raw TCP.
    bool comPortControl = false;

    // Nothing while the host is empty or not a name or address, or the port is not 1 to 65535.
    std::optional<NetAddress> Address() const;
    friend bool operator==(const NetworkScale&, const NetworkScale&) = default;
};

// Names in "[SET]".
inline constexpr const char* kNetworkHostEntry = "NetworkHost";
inline constexpr const char* kNetworkPortEntry = "NetworkPort";                      // 1 to 65535
inline constexpr const char* kNetworkComPortControlEntry = "NetworkComPortControl";  // 0 or 1
// 1 when the port list's network row was the user's last choice.
inline constexpr const char* kScaleOnNetworkEntry = "ScaleOnNetwork";

// A stored host that is no host reads as none; a port out of range as the default.
NetworkScale LoadNetworkScale(ProfileStore& profile);
// False when any value could not be stored.
bool SaveNetworkScale(ProfileStore& profile, const NetworkScale& scale);

}  // namespace vantrel
