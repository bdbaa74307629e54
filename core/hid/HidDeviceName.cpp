// Hex IDs in the form lsusb and the udev rules use.
#include "HidDeviceName.h"

#include <charconv>
#include <cstdio>

#include "HidScaleListing.h"

namespace vantrel {
namespace {

// Vendor and product IDs are written as two four-digit lower-case hex numbers and read back
// strictly. The same text goes into the name shown to the user and into the scale's key.
bool ParseHexId(std::string_view text, std::uint16_t& value) {
    if (text.empty() || text.size() > 4) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops at the first non-hex character without an error, so "09g2" is turned down
    // only by the end check.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string VendorProductText(std::uint16_t vendor, std::uint16_t product) {
    char text[10];
    std::snprintf(text, sizeof text, "%04x:%04x", vendor, product);
    return text;
}

bool ParseVendorProduct(std::string_view text, std::uint16_t& vendor, std::uint16_t& product) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    // The vendor is already written when the product turns out bad, so use neither after false.
    return ParseHexId(text.substr(0, colon), vendor) && ParseHexId(text.substr(colon + 1), product);
}

std::string HidScaleName(const std::string& name, std::uint16_t vendor, std::uint16_t product) {
    const std::string ids = VendorProductText(vendor, product);
    return name.empty() ? "HID scale " + ids : name + " (" + ids + ")";
}

std::string HidScaleKey(const HidScaleListing& scale) {
    return VendorProductText(scale.vendor, scale.product) + ':' + scale.serial;
}

}  // namespace vantrel
