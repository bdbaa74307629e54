// How a HID scale is named to the user: by its maker and product, with its vendor and product IDs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// "0922:8009": how the command line and the messages give a device's IDs.
std::string VendorProductText(std::uint16_t vendor, std::uint16_t product);
// Reads "0922:8009" (hex, one to four digits each); false for anything else.
bool ParseVendorProduct(std::string_view text, std::uint16_t& vendor, std::uint16_t& product);
// "DYMO M10 Scale (0922:8009)"; "HID scale 0922:8009" when the device gives no name.
std::string HidScaleName(const std::string& name, std::uint16_t vendor, std::uint16_t product);

}  // namespace vantrel
