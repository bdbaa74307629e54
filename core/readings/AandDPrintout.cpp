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

}  // namespace

// "01ST,GS,+00012.34,kg" loses "01", gets Stable from "ST" and Gross from "GS", then the number
// "12.34" and the unit "kg".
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
    // A comma in the third column after the status is read as the end of a weight kind, so two
    // characters that name none decline the line.
    if (scan.Rest().size() >= 3 && scan.Rest()[2] == ',') {
        reading.kind = KindOfHeader(scan.Rest().substr(0, 2));
        if (reading.kind == WeightKind::Unsaid) return std::nullopt;
        scan.Take(scan.Rest().substr(0, 3));
    }
    // Returns before the value is read, so the mark never reaches `number` and what follows the
    // sign is not checked.
    if (reading.status == ReadingStatus::Overload) {
        // The value is a mark such as "+9999999E+19"; its sign tells over from under.
        scan.SkipBlanks();
        if (scan.Peek() == '-') reading.status = ReadingStatus::Underload;
        return reading;
    }
    scan.SkipBlanks();
    if (!scan.ReadValue(reading)) return std::nullopt;
    scan.SkipBlanks();
    // Value and unit may be parted by blanks or by a comma; both forms get through here, and a
    // line that ends after its value reads with an empty unit.
    scan.Take(',');
    scan.SkipBlanks();
    reading.unit = scan.ReadUnit();
    if (!scan.OnlyBlanksLeft()) return std::nullopt;
    return reading;
}

}  // namespace vantrel::printout
