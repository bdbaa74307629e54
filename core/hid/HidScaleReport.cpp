// Status and unit codes of the HID scale usage tables, and the weight's digits.
#include "HidScaleReport.h"

#include <algorithm>
#include <string>

namespace vantrel {
namespace {

// A report is decoded in a fixed order: size, ID and content are checked, then unit and digits are
// filled in, and the status is applied last. That step comes last because it looks at the number
// to set the sign and clears it on an error. The weight is kept as decimal text throughout, so no
// floating-point rounding touches it.
enum HidStatus : std::uint8_t {
    kFault = 1,
    kStableAtZero = 2,
    kInMotion = 3,
    kStable = 4,
    kUnderZero = 5,
    kOverLimit = 6,
    kNeedsCalibration = 7,
    kNeedsRezeroing = 8,
};

// raw x 10^exponent with exactly the decimals a negative exponent gives.
std::string ScaledDigits(std::uint32_t raw, int exponent) {
    std::string digits = std::to_string(raw);
    if (exponent >= 0) {
        // A raw zero stays "0", not "000".
        if (raw != 0) digits.append(static_cast<std::size_t>(exponent), '0');
        return digits;
    }
    const auto decimals = static_cast<std::size_t>(-exponent);
    // Zeros in front leave at least one digit before the point: raw 5 with exponent -2 becomes
    // "005", then "0.05".
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

// Cases that return keep the number; those that break share the tail, which marks an error and
// drops the digits.
void ApplyStatus(std::uint8_t status, ScaleReading& reading) {
    switch (status) {
        case kStableAtZero:
        case kStable:
            reading.status = ReadingStatus::Stable;
            return;
        case kInMotion:
            reading.status = ReadingStatus::Moving;
            return;
        case kUnderZero:
            reading.status = ReadingStatus::Underload;
            // The raw weight is unsigned, so the sign comes from the status alone, and a zero is
            // never marked negative.
            reading.negative = reading.HasValue() && reading.Value() != 0;
            return;
        case kOverLimit:
            reading.status = ReadingStatus::Overload;
            return;
        case kFault:
            reading.error = "fault";
            break;
        case kNeedsCalibration:
            reading.error = "needs calibration";
            break;
        case kNeedsRezeroing:
            reading.error = "needs re-zeroing";
            break;
        default:
            reading.error = "status " + std::to_string(status);
            break;
    }
    reading.status = ReadingStatus::Error;
    reading.number.clear();
}

}  // namespace

const char* HidUnitText(std::uint8_t unitCode) {
    static const char* const kUnits[] = {"",    "mg", "g",   "kg",  "ct", "tael", "gr",
                                         "dwt", "t",  "ton", "ozt", "oz", "lb"};
    // The code is the index into the table, so 11 gives "oz"; 0 and codes past the end give no
    // unit.
    return unitCode < std::size(kUnits) ? kUnits[unitCode] : "";
}

std::optional<ScaleReading> DecodeHidScaleReport(const std::uint8_t* report, std::size_t size) {
    if (size < kHidReadingReportSize) return std::nullopt;
    if (report[0] != kHidReadingReportId && report[0] != kHidReadingReportIdAlt) {
        return std::nullopt;
    }
    const std::uint8_t* const end = report + kHidReadingReportSize;
    // Without this check a report with nothing after its ID would come out as the error "status
    // 0".
    if (std::all_of(report + 1, end, [](std::uint8_t b) { return b == 0; })) return std::nullopt;
    ScaleReading reading;
    reading.family = ReadingFamily::Hid;
    reading.unit = HidUnitText(report[2]);
    // The exponent byte is signed and the weight comes low byte first: bytes 0xFF, 0x2C, 0x01 mean
    // exponent -1 and raw 300, giving "30.0".
    const int exponent = static_cast<std::int8_t>(report[3]);
    const std::uint32_t raw = report[4] | (static_cast<std::uint32_t>(report[5]) << 8);
    reading.number = ScaledDigits(raw, exponent);
    ApplyStatus(report[1], reading);
    return reading;
}

}  // namespace vantrel
