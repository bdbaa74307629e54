// Ohaus: the value right-aligned, a blank, the unit, '?' while moving, and a label such as
// "G", "NET" or "Net:" before the value or after the mark.
#include <cctype>

#include "PrintoutFamilies.h"
#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

std::string Upper(std::string_view word) {
    std::string upper(word);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

WeightKind KindOfLabel(std::string_view word) {
    const std::string label = Upper(word);
    if (label == "G" || label == "GR" || label == "GS" || label == "GROSS")
        return WeightKind::Gross;
    if (label == "N" || label == "NT" || label == "NET") return WeightKind::Net;
    if (label == "T" || label == "TR" || label == "PT" || label == "TARE") return WeightKind::Tare;
    return WeightKind::Unsaid;
}

// A label and its colon; Unsaid, with the cursor where it was, when none comes.
WeightKind ReadLabel(PrintoutScan& scan) {
    PrintoutScan ahead = scan;
    const WeightKind kind = KindOfLabel(ahead.ReadWord());
    if (kind == WeightKind::Unsaid) return kind;
    ahead.Take(':');
    scan = ahead;
    return kind;
}

}  // namespace

std::optional<ScaleReading> ParseOhaus(std::string_view line) {
    PrintoutScan scan(line);
    ScaleReading reading;
    reading.family = ReadingFamily::Ohaus;
    scan.SkipBlanks();
    reading.kind = ReadLabel(scan);
    scan.SkipBlanks();
    if (scan.Peek() == '+' || !scan.ReadValue(reading)) return std::nullopt;
    if (scan.SkipBlanks() == 0) return std::nullopt;
    reading.unit = scan.ReadUnit();
    if (reading.unit.empty()) return std::nullopt;
    scan.SkipBlanks();
    if (scan.Take('?')) reading.status = ReadingStatus::Moving;
    scan.SkipBlanks();
    if (reading.kind == WeightKind::Unsaid) reading.kind = ReadLabel(scan);
    if (!scan.OnlyBlanksLeft()) return std::nullopt;
    return reading;
}

}  // namespace vantrel::printout
