// The link to a network scale with Linux sockets, for the programs that open one.
#pragma once

#include "net/NetworkLink.h"

namespace vantrel {

// Streams are LinuxTcpStream, error texts errno's; `notice` hears of losses and reconnections.
NetworkLink LinuxNetworkLink(const NetAddress& address,
                             std::function<void(const std::string&)> notice);

}  // namespace vantrel
