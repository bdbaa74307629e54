// Which HID scale --connect hid:DEVICE means: its hidraw path and the name a user knows it by.
#pragma once

#include <string>

namespace vantrel::monitor {

struct HidTarget {
    std::string path;
    std::string name;  // empty when discovery does not list the device
};

// `device` is a path, or a vendor:product that discovery finds. False with a message.
bool ResolveHidTarget(const std::string& device, HidTarget& target, std::string& message);

}  // namespace vantrel::monitor
