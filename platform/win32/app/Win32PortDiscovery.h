// The friendly names of the serial ports that the serial enumerator service lists.
#pragma once

#include <string>
#include <vector>

namespace vantrel::win32 {

// In discovery order, up to the first device that cannot be read; empty without the service key
// or its "Count".
std::vector<std::string> EnumerateSerialPorts();

}  // namespace vantrel::win32
