// A&D: "ST,+00123.45  g", indicators "ST,GS,+00012.34,kg", multi-drop "01ST,...".
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

// An unknown header makes ParseAandD decline the line, so that another format can be tried.
std::optional<ReadingStatus> StatusOfHeader(std::string_view header) {
    if (header == "ST" || header == "QT") return ReadingStatus::Stable;
    if (header == "US") return ReadingStatus::Moving;
    if (header == "OL") return ReadingStatus::Overload;
    return std::nullopt;
}

WeightKind KindOfHeader(std::string_view header) {
    if (header == "GS") return WeightKind::Gross;
    if (header == "NT") return WeightKind::Net;
    if (header == "TR") return WeightKind::Tare;
    return WeightKind::Unsaid;
}

// After the value: a comma and the unit (indicators, the CSV form), or the three unit columns
// of the standard line ("  g", " kg", " PC"). Other makers who copied the status words put
// the unit elsewhere; their lines are left to the reading by shape.
bool ReadUnitField(PrintoutScan& scan, ScaleReading& reading) {
    constexpr std::size_t kUnitColumns = 3;
    if (scan.Take(',')) {
        scan.SkipBlanks();
        reading.unit = scan.ReadUnit();
        return !reading.unit.empty() && scan.OnlyBlanksLeft();
    }
    const std::size_t start = scan.position();
    if (scan.SkipBlanks() == 0) return scan.AtEnd();
    reading.unit = scan.ReadUnit();
    if (!reading.unit.empty() && scan.position() - start != kUnitColumns) return false;
    return scan.OnlyBlanksLeft();
}

}  // namespace

std::optional<ScaleReading> ParseAandD(std::string_view line) {
    // A two-digit indicator address in front on multi-drop lines.
    if (line.size() >= 2 && IsDigit(line[0]) && IsDigit(line[1])) line.remove_prefix(2);
    if (line.size() < 3 || line[2] != ',') return std::nullopt;
    const auto status = StatusOfHeader(line.substr(0, 2));
    if (!status) return std::nullopt;
    ScaleReading reading;
    reading.family = ReadingFamily::AandD;
    reading.status = *status;
    PrintoutScan scan(line.substr(3));
    if (scan.Rest().size() >= 3 && scan.Rest()[2] == ',') {
        reading.kind = KindOfHeader(scan.Rest().substr(0, 2));
        if (reading.kind == WeightKind::Unsaid) return std::nullopt;
        scan.Take(scan.Rest().substr(0, 3));
    }
    if (reading.status == ReadingStatus::Overload) {
        // The value is a mark such as "+9999999E+19"; its sign tells over from under.
        scan.SkipBlanks();
        if (scan.Peek() == '-') reading.status = ReadingStatus::Underload;
        if (!scan.Take('-')) scan.Take('+');
        if (scan.Peek() == ' ' || scan.AtEnd()) return std::nullopt;
        return reading;
    }
    scan.SkipBlanks();
    if (!scan.ReadValue(reading)) return std::nullopt;
    if (!ReadUnitField(scan, reading)) return std::nullopt;
    return reading;
}

}  // namespace vantrel::printout
