// vantrel-monitor's port mode: a receiving port, one line per chunk, until interrupted.
#pragma once

#include "MonitorOptions.h"

namespace vantrel::monitor {

// Returns the exit status: 0 after SIGINT or SIGTERM, non-zero when the port does not open,
// no key sink can be made (with `type`) or the port fails while open.
int RunPortMonitor(const MonitorOptions& options);

}  // namespace vantrel::monitor
