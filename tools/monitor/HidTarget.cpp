// HidTarget: a path is taken as given, a vendor:product must be plugged in.
#include "HidTarget.h"

#include <cstdint>

#include "HidrawDiscovery.h"
#include "hid/HidDeviceName.h"

namespace vantrel::monitor {

// Turns the DEVICE of --connect hid: into a path and a name by looking it up among the listed
// scales. A text with a slash is never read as vendor:product; of two scales with the same ids the
// first listed wins.
bool ResolveHidTarget(const std::string& device, HidTarget& target, std::string& message) {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    const bool byIds =
        device.find('/') == std::string::npos && ParseVendorProduct(device, vendor, product);
    for (const HidScaleEntry& scale : ListHidScales(HidDeviceRoot())) {
        const bool match =
            byIds ? scale.identity.vendor == vendor && scale.identity.product == product
                  : scale.devicePath == device;
        if (match) {
            target = {scale.devicePath, HidScaleName(scale.identity.name, scale.identity.vendor,
                                                     scale.identity.product)};
            return true;
        }
    }
    // An unlisted path still succeeds, with an empty name; RunFindScale refuses it on that sign,
    // RunHidMonitor tries to open it.
    if (!byIds) {
        target = {device, ""};
        return true;
    }
    message = "no HID scale " + VendorProductText(vendor, product) + " is plugged in";
    return false;
}

}  // namespace vantrel::monitor
