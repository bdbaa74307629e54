// vantrel-monitor --find: the scale search on the command line, one line per try.
#pragma once

#include "MonitorOptions.h"

namespace vantrel::monitor {

// Searches the address of --connect first, then the ports of --ports (every port the discovery
// lists when neither is given); a HID scale of --connect is named at once. Prints each try, the
// search window's result in English and, last, "found: COM5 2400 7E1 A&D" and returns 0, or
// "found: nothing" and returns 1.
int RunFindScale(const MonitorOptions& options);

}  // namespace vantrel::monitor
