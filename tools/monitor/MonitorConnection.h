// What vantrel-monitor reads from: a serial port by number, or a scale on the network.
#pragma once

#include <memory>
#include <string>

#include "MonitorOptions.h"
#include "serial/SerialPlatform.h"

namespace vantrel::monitor {

// With --connect, a platform whose devices reach that address, its losses and reconnections
// told on standard error; null for a serial port (`system` is then the platform).
std::unique_ptr<SerialPlatform> NetworkPlatformFor(const MonitorOptions& options,
                                                   SerialPlatform& system);
// "COM5 at 9600 baud, 8N1", "rfc2217://10.0.0.5:2001 at 2400 baud, 7E1", or for raw TCP
// "tcp://10.0.0.5:4001 (its line is set on the device server)".
std::string ConnectionDescription(const MonitorOptions& options);

}  // namespace vantrel::monitor
