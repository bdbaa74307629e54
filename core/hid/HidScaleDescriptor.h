// Tells a HID scale from other HID devices by its report descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel {

constexpr std::uint16_t kHidScaleUsagePage = 0x8D;
constexpr std::uint16_t kHidScaleUsage = 0x01;

// True when the descriptor opens an application collection of usage Scales (page 0x8D, usage
// 0x01). Vendor and product IDs name only the scales someone listed; this is the sure test.
// A descriptor cut short is read as far as it goes.
bool DescribesHidScale(const std::uint8_t* descriptor, std::size_t size);

}  // namespace vantrel
