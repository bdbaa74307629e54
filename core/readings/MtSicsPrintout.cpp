// MT-SICS: "S S     12.345 g" and the status and error answers ("S D", "S +", "S I", "ES").
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

ScaleReading SicsReading(ReadingStatus status) {
    ScaleReading reading;
    reading.family = ReadingFamily::MtSics;
    reading.status = status;
    return reading;
}

}  // namespace

std::optional<ScaleReading> ParseMtSics(std::string_view line) {
    PrintoutScan scan(line);
    if (scan.Take("ES") || scan.Take("ET") || scan.Take("EL")) {
        if (!scan.OnlyBlanksLeft()) return std::nullopt;
        ScaleReading reading = SicsReading(ReadingStatus::Error);
        reading.error = std::string(line.substr(0, 2));
        return reading;
    }
    // The blank after 'S' is required; it is what keeps an A&D line such as "ST,+00123.45  g" out.
    if (!scan.Take('S') || scan.SkipBlanks() == 0) return std::nullopt;
    ScaleReading reading;
    switch (scan.Peek()) {
        case 'S':
            reading = SicsReading(ReadingStatus::Stable);
            break;
        case 'D':
            reading = SicsReading(ReadingStatus::Moving);
            break;
        case '+':
            reading = SicsReading(ReadingStatus::Overload);
            break;
        case '-':
            reading = SicsReading(ReadingStatus::Underload);
            break;
        case 'I':
            // Understood, but the balance cannot weigh now.
            reading = SicsReading(ReadingStatus::Error);
            reading.error = "I";
            break;
        // Also reached when nothing follows the blanks, as Peek gives 0 there.
        default:
            return std::nullopt;
    }
    // The cases that get here have seen a real byte, so this steps past the status mark whichever
    // it was.
    scan.Take(scan.Peek());
    // Besides testing for the end, this moves past the blanks before the value, so ReadValue below
    // starts at its sign or first digit. In "S S     12.345 g" it stops at the '1'.
    if (scan.OnlyBlanksLeft()) {
        // Only the out-of-range and refusal answers come without a value.
        if (reading.status == ReadingStatus::Stable || reading.status == ReadingStatus::Moving) {
            return std::nullopt;
        }
        return reading;
    }
    if (reading.status == ReadingStatus::Error) return std::nullopt;
    // The blank between value and unit and the unit itself are both required: "S S 12.345g" and "S
    // S 12.345" are declined.
    if (!scan.ReadValue(reading) || scan.SkipBlanks() == 0) return std::nullopt;
    reading.unit = scan.ReadUnit();
    if (reading.unit.empty() || !scan.OnlyBlanksLeft()) return std::nullopt;
    return reading;
}

}  // namespace vantrel::printout
