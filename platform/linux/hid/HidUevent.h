// What a hidraw device's uevent in sysfs says of the HID device behind it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

struct HidDeviceIdentity {
    std::uint32_t bus = 0;  // 3 for USB
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string name;    // maker and product as the device names them ("DYMO M10 Scale")
    std::string serial;  // may be empty: many scales carry none
};

// Reads the HID_ID, HID_NAME and HID_UNIQ lines; the others are ignored. False when there is no
// well-formed HID_ID line ("HID_ID=0003:00000922:00008009").
bool ParseHidUevent(std::string_view text, HidDeviceIdentity& identity);

}  // namespace vantrel
