// vantrel-monitor's file mode: files as chunks, key events out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::monitor {

// Prints the key events of each file on stdout; returns the exit status. A file that cannot be
// read is reported on stderr and ends the run.
int RunFileMonitor(std::int32_t mode, const std::vector<std::string>& files);

}  // namespace vantrel::monitor
