// The HID scales this machine has, found through sysfs.
#pragma once

#include <string>
#include <vector>

#include "HidUevent.h"

namespace vantrel {

struct HidScaleEntry {
    std::string devicePath;  // "/dev/hidraw3"
    HidDeviceIdentity identity;
};

// Every hidraw device whose report descriptor (sysfs, readable by anyone) names a Scales
// collection, in the order of their numbers. `root` holds sys/class/hidraw and dev: "/" on a
// real system, a folder of its own in a test.
std::vector<HidScaleEntry> ListHidScales(const std::string& root = "/");

// The root of the HID scales of this session: $VANTREL_HID_ROOT when set (a test's sysfs-like
// folder), else "/".
std::string HidDeviceRoot();

}  // namespace vantrel
