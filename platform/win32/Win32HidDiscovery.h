// The HID scales this machine has: every present HID interface whose top collection is Scales.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

struct Win32HidScaleEntry {
    std::wstring devicePath;  // the interface path CreateFile opens
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string name;    // maker and product strings of the device, UTF-8; may be empty
    std::string serial;  // may be empty: many scales carry none
};

// Scales only (usage page 0x8D, usage 0x01, read from the device's preparsed data); a device
// that cannot be asked (held exclusively, gone meanwhile) is left out.
std::vector<Win32HidScaleEntry> ListWin32HidScales();

}  // namespace vantrel
