// vantrel-monitor's HID mode: a HID scale's reports, one line each, until interrupted or unplugged.
#pragma once

#include "MonitorOptions.h"

namespace vantrel::monitor {

// Returns the exit status: 0 after SIGINT or SIGTERM, non-zero when the scale is not found or
// does not open, or fails while open (unplugged).
int RunHidMonitor(const MonitorOptions& options);

}  // namespace vantrel::monitor
