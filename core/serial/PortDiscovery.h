// From the friendly names the system gives serial ports to the rows of the port list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// The port number a friendly name stands for: the decimal digits right after the name's last
// "COM" that has any ("Adapter X2 (COM4)" is 4). A name without such a "COM" glues all its ASCII
// digits together. Empty gives 0, more than fits gives 2147483647.
std::int32_t PortNumberFromFriendlyName(const std::string& friendlyName);

// PortNumberFromFriendlyName for every name, in order.
std::vector<std::int32_t> PortNumbersFromNames(const std::vector<std::string>& friendlyNames);

// The number of rows: 20, or the last entry's number when that is 21 or more, at most 99.
std::int32_t PortListLength(const std::vector<std::int32_t>& portNumbers);

// Row r stands for port r + 1: the first friendly name with that number, else "COM<r + 1>".
std::vector<std::string> FillPortList(const std::vector<std::string>& portNames,
                                      const std::vector<std::int32_t>& portNumbers);

}  // namespace vantrel
