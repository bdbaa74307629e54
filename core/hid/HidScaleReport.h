// A USB HID scale's input report read as the same reading a printout gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "readings/ScaleReading.h"

namespace vantrel {

// The report IDs that carry a reading: 3 by the HID scale usage tables, 4 on some scales.
constexpr std::uint8_t kHidReadingReportId = 3;
constexpr std::uint8_t kHidReadingReportIdAlt = 4;
// Report ID, status, unit, exponent, weight low byte, weight high byte.
constexpr std::size_t kHidReadingReportSize = 6;

// The control output report (ID 2) with its "zero scale" bit (1) set.
constexpr std::uint8_t kHidZeroReport[] = {0x02, 0x02};

// Reads `report` (report ID first). The value is raw x 10^exponent written with the decimals
// the exponent gives ("2.5" for raw 25 and exponent -1); a scale under zero gives a negative
// underload reading. No value for another report, a short one, or one whose bytes after the
// ID are all zero (scales send those while they wake up and they carry nothing).
std::optional<ScaleReading> DecodeHidScaleReport(const std::uint8_t* report, std::size_t size);

// "mg", "g", "kg", "ct", "tael", "gr", "dwt", "t", "ton", "ozt", "oz", "lb"; "" for a code of
// no known unit.
const char* HidUnitText(std::uint8_t unitCode);

}  // namespace vantrel
