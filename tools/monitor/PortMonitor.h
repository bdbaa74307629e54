// vantrel-monitor's port mode: a receiving port, one line per chunk, until interrupted.
#pragma once

#include <cstdint>

namespace vantrel::monitor {

// Returns the exit status: 0 after SIGINT or SIGTERM, non-zero when the port does not open,
// the X display does not open (with `type`) or the port fails while open.
int RunPortMonitor(std::int32_t mode, int portNumber, std::uint32_t baud, bool type);

}  // namespace vantrel::monitor
