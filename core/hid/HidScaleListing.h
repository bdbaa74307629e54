// A HID scale as the port list shows it and the profile remembers it.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

struct HidScaleListing {
    std::string path;  // where it is now: "/dev/hidraw3", a Windows device path
    std::string name;  // for the user: "DYMO M10 Scale (0922:8009)"
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string serial;  // may be empty
};

// "0922:8009:SERIAL": the same scale on any USB socket.
std::string HidScaleKey(const HidScaleListing& scale);

}  // namespace vantrel
