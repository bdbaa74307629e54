// The link to a network scale with Winsock, for the programs that open one.
#pragma once

#include "net/NetworkLink.h"

namespace vantrel {

// Streams are Win32TcpStream, error texts the system's; `notice` hears of losses and
// reconnections.
NetworkLink Win32NetworkLink(const NetAddress& address,
                             std::function<void(const std::string&)> notice);

}  // namespace vantrel
