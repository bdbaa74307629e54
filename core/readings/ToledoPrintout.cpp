// Toledo continuous output: STX, status words A, B, C, six weight and six tare digits without
// the point, CR, and an optional checksum that belongs to the line.
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"
#include "ReadingLine.h"

namespace vantrel::printout {
namespace {

constexpr std::size_t kFrameLength = 17;  // STX to CR
constexpr unsigned char kAlwaysSet = 0x20;

// Status word A, bits 0-2: where the point goes in the six digits. 0 and 1 mean the digits
// count hundreds and tens (two and one zeros follow), 2 no point, 3-7 one to five decimals.
std::string Digits(std::string_view six, unsigned pointCode) {
    std::string digits;
    for (char c : six) digits += c == ' ' ? '0' : c;
    if (pointCode == 0) return NumberFromDigits(digits + "00");
    if (pointCode == 1) return NumberFromDigits(digits + "0");
    if (pointCode == 2) return NumberFromDigits(digits);
    const std::size_t decimals = pointCode - 2;
    return NumberFromDigits(digits.substr(0, 6 - decimals) + "." + digits.substr(6 - decimals));
}

bool SixDigits(std::string_view six) {
    for (char c : six) {
        if (!IsDigit(c) && c != ' ') return false;
    }
    return true;
}

// Status word B, bit 4: kg, else lb; status word C, bits 0-2: the extended units.
std::string Unit(unsigned char b, unsigned char c) {
    static constexpr const char* kExtended[] = {"", "g", "t", "oz", "ozt", "dwt", "ton", ""};
    if ((c & 0x07) != 0) return kExtended[c & 0x07];
    return (b & 0x10) != 0 ? "kg" : "lb";
}

ReadingStatus Status(unsigned char b) {
    if ((b & 0x04) != 0)
        return (b & 0x02) != 0 ? ReadingStatus::Underload : ReadingStatus::Overload;
    // Power not yet zeroed: the weight has no zero to count from.
    if ((b & 0x40) != 0) return ReadingStatus::Error;
    if ((b & 0x08) != 0) return ReadingStatus::Moving;
    return ReadingStatus::Stable;
}

}  // namespace

std::optional<ScaleReading> ParseToledo(std::string_view line) {
    if (line.size() < kFrameLength || line[0] != '\x02' || line[kFrameLength - 1] != '\r') {
        return std::nullopt;
    }
    if (line.size() > kFrameLength + 1) return std::nullopt;
    const auto a = static_cast<unsigned char>(line[1]);
    const auto b = static_cast<unsigned char>(line[2]);
    const auto c = static_cast<unsigned char>(line[3]);
    if ((a & kAlwaysSet) == 0 || (b & kAlwaysSet) == 0 || (c & kAlwaysSet) == 0)
        return std::nullopt;
    const std::string_view weight = line.substr(4, 6), tare = line.substr(10, 6);
    if (!SixDigits(weight) || !SixDigits(tare)) return std::nullopt;
    ScaleReading reading;
    reading.family = ReadingFamily::Toledo;
    reading.number = Digits(weight, a & 0x07);
    reading.tare = Digits(tare, a & 0x07);
    reading.negative = (b & 0x02) != 0;
    reading.kind = (b & 0x01) != 0 ? WeightKind::Net : WeightKind::Gross;
    reading.unit = Unit(b, c);
    reading.status = Status(b);
    const std::string_view frame = line.substr(0, kFrameLength);
    if (line.size() > kFrameLength &&
        CheckByteAfterLine(frame) != static_cast<unsigned char>(line[kFrameLength] & 0x7F)) {
        reading.status = ReadingStatus::Error;
        reading.error = "checksum";
    }
    return reading;
}

}  // namespace vantrel::printout
