// What vantrel-monitor reads from: a serial port by number, or a scale on the network.
#pragma once

#include <memory>
#include <string>

#include "MonitorOptions.h"
#include "net/ConnectionPlatform.h"

namespace vantrel::monitor {

// With --connect, the port opens that address, its losses and reconnections told on standard
// error; otherwise the serial port.
void UseConnection(const MonitorOptions& options, ConnectionPlatform& platform);
// "COM5 at 9600 baud, 8N1", "rfc2217://10.0.0.5:2001 at 2400 baud, 7E1", or for raw TCP
// "tcp://10.0.0.5:4001 (its line is set on the device server)".
std::string ConnectionDescription(const MonitorOptions& options);

}  // namespace vantrel::monitor
