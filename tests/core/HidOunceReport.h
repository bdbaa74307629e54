// A HID scale's reading report in ounces with one decimal, for the tests of HID scales.
#pragma once

#include <cstdint>
#include <string>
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

// One report in a few letters: "s25" stable raw 25, "m25" in motion, "z" stable at zero,
// "u5" under zero, "o" over the limit, "f" fault.
inline std::vector<std::uint8_t> HidStepReport(const std::string& step) {
    const std::uint8_t status = step[0] == 's'   ? kHidStable
                                : step[0] == 'm' ? kHidMoving
                                : step[0] == 'z' ? kHidAtZero
                                : step[0] == 'u' ? kHidUnderZero
                                : step[0] == 'o' ? kHidOverLimit
                                                 : kHidFault;
    const int raw = step.size() > 1 ? std::stoi(step.substr(1)) : 0;
    return HidOunceReport(status, static_cast<std::uint16_t>(raw));
}

}  // namespace vantrel::test
