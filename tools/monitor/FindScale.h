// vantrel-monitor --find: the scale search on the command line, one line per try.
#pragma once

#include <vector>

namespace vantrel::monitor {

// Searches `ports` (every port the discovery lists when empty); prints each try and, last,
// "found: COM5 2400 7E1 A&D" and returns 0, or "found: nothing" and returns 1.
int RunFindScale(const std::vector<int>& ports);

}  // namespace vantrel::monitor
