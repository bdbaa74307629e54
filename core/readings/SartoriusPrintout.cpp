// Sartorius SBI: the 16-character line (sign, value, unit; no unit while moving), the
// 22-character line with its identifier in front, and the "Low", "High", "Err ###" lines.
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

constexpr std::size_t kIdentifierWidth = 6;
// Sign and value columns of the 16-character line, before the blank and the unit.
constexpr std::size_t kValueWidth = 10;

std::optional<WeightKind> KindOfIdentifier(std::string_view identifier) {
    PrintoutScan scan(identifier);
    const std::string_view word = scan.ReadWord();
    const bool hash = scan.Take('#');
    if (!scan.OnlyBlanksLeft()) return std::nullopt;
    if (word == "N" && !hash) return WeightKind::Net;
    if (word == "G") return WeightKind::Gross;
    if (word == "T" && !hash) return WeightKind::Tare;
    if (word == "Diff" && !hash) return WeightKind::Difference;
    return std::nullopt;
}

// "Low", "High" and "Err 123", right-aligned in the value columns.
std::optional<ScaleReading> Special(std::string_view field) {
    PrintoutScan scan(field);
    scan.SkipBlanks();
    ScaleReading reading;
    if (scan.Take("Low")) {
        reading.status = ReadingStatus::Underload;
    } else if (scan.Take("High")) {
        reading.status = ReadingStatus::Overload;
    } else if (scan.Take("Err")) {
        reading.status = ReadingStatus::Error;
        scan.SkipBlanks();
        const std::size_t start = scan.position();
        while (IsDigit(scan.Peek())) scan.Take(scan.Peek());
        if (scan.position() == start) return std::nullopt;
        reading.error = "Err " + std::string(field.substr(start, scan.position() - start));
    } else {
        return std::nullopt;
    }
    if (!scan.OnlyBlanksLeft()) return std::nullopt;
    return reading;
}

bool ValueEndsInItsColumn(std::string_view field) {
    if (field.size() <= kValueWidth || field[kValueWidth] != ' ') return false;
    const char last = field[kValueWidth - 1];
    return IsDigit(last) || last == '.';
}

// The 16-character part: a sign column ('+', '-' or blank), the value right-aligned, a blank,
// the unit, blanks. A blank sign column is taken only in the exact layout, so that a number
// with blanks around it from some other device is not read as a moving Sartorius line. Without
// an identifier in front, a blank sign with a unit is left to the Ohaus reader: the two layouts
// are the same there, and so are value, unit and status.
std::optional<ScaleReading> SixteenColumns(std::string_view field, bool identified) {
    if (auto special = Special(field)) return special;
    if (field.empty()) return std::nullopt;
    const char sign = field[0];
    if (sign == ' ' && !ValueEndsInItsColumn(field)) return std::nullopt;
    if (sign != '+' && sign != '-' && sign != ' ') return std::nullopt;
    // Other formats that start with a sign are shorter than the Sartorius line. After an
    // identifier nothing else is meant, so a line whose blanks after the unit were cut on the
    // way (or whose value is a column wider) still reads.
    if (!identified && field.size() < kValueWidth + 4) return std::nullopt;
    const std::string_view columns = field.substr(1);
    PrintoutScan scan(columns);
    scan.SkipBlanks();
    ScaleReading reading;
    if (!scan.ReadUnsignedValue(reading)) return std::nullopt;
    reading.negative = sign == '-';
    // Bracketed digits may have the unit glued behind them: "+  123.5[6]g  ".
    const bool bracketed = columns[scan.position() - 1] == ']';
    if (scan.SkipBlanks() == 0 && !scan.AtEnd() && !bracketed) return std::nullopt;
    reading.unit = scan.ReadUnit();
    if (!scan.OnlyBlanksLeft()) return std::nullopt;
    if (sign == ' ' && !identified && !reading.unit.empty()) return std::nullopt;
    // While the reading moves the unit columns stay blank.
    reading.status = reading.unit.empty() ? ReadingStatus::Moving : ReadingStatus::Stable;
    return reading;
}

}  // namespace

std::optional<ScaleReading> ParseSartorius(std::string_view line) {
    if (auto special = Special(line)) {
        special->family = ReadingFamily::Sartorius16;
        return special;
    }
    if (!line.empty() && IsLetter(line[0])) {
        if (line.size() <= kIdentifierWidth) return std::nullopt;
        const auto kind = KindOfIdentifier(line.substr(0, kIdentifierWidth));
        if (!kind) return std::nullopt;
        auto reading = SixteenColumns(line.substr(kIdentifierWidth), true);
        if (!reading) return std::nullopt;
        reading->family = ReadingFamily::Sartorius22;
        reading->kind = *kind;
        return reading;
    }
    auto reading = SixteenColumns(line, false);
    if (reading) reading->family = ReadingFamily::Sartorius16;
    return reading;
}

}  // namespace vantrel::printout
