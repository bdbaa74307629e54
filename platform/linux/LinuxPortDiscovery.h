// The serial ports this machine really has, under names a user recognises, ending in "(COMn)".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// Port numbers 1 to 99 in order: the user's comN links whose target exists, and the table's
// devices that are present (a USB adapter under its maker and product, an on-board UART that is
// really fitted). `sysRoot` and `procRoot` are "/sys" and "/proc" except in tests.
std::vector<std::string> EnumerateLinuxSerialPorts(const std::filesystem::path& sysRoot = "/sys",
                                                   const std::filesystem::path& procRoot = "/proc");

// The name shown for a device node such as /dev/ttyUSB0, without the "(COMn)" suffix; empty when
// the device is not there.
std::string DescribeSerialDevice(const std::filesystem::path& device,
                                 const std::filesystem::path& sysRoot,
                                 const std::filesystem::path& procRoot);

}  // namespace vantrel
