// A HID scale's reading report in ounces with one decimal, for the tests of HID scales.
#pragma once

#include <cstdint>
#include <vector>

namespace vantrel::test {

// Status codes of the reading report.
constexpr std::uint8_t kHidFault = 1, kHidAtZero = 2, kHidMoving = 3, kHidStable = 4,
                       kHidUnderZero = 5, kHidOverLimit = 6;

// Raw 25 is 2.5 oz.
inline std::vector<std::uint8_t> HidOunceReport(std::uint8_t status, std::uint16_t raw) {
    return {0x03,
            status,
            0x0B,
            0xFF,
            static_cast<std::uint8_t>(raw & 0xFF),
            static_cast<std::uint8_t>(raw >> 8)};
}

}  // namespace vantrel::test
