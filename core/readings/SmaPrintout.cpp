// SMA: LF, status, range digit, G/T/N, motion 'M', a blank, the value, the unit, CR.
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

// Status, range, gross/tare/net and motion come before the blank in front of the value.
constexpr std::size_t kHeaderWidth = 5;

std::optional<ReadingStatus> StatusOfMark(char mark) {
    switch (mark) {
        case ' ':
        case 'Z':  // at the centre of zero: a good reading of zero
            return ReadingStatus::Stable;
        case 'O':
            return ReadingStatus::Overload;
        case 'U':
            return ReadingStatus::Underload;
        case 'E':  // zero error
        case 'I':  // initial zero error
        case 'T':  // tare error
            return ReadingStatus::Error;
        default:
            return std::nullopt;
    }
}

std::optional<WeightKind> KindOfMark(char mark) {
    if (mark == 'G') return WeightKind::Gross;
    if (mark == 'N') return WeightKind::Net;
    if (mark == 'T') return WeightKind::Tare;
    return std::nullopt;
}

}  // namespace

std::optional<ScaleReading> ParseSma(std::string_view line) {
    if (line.size() <= kHeaderWidth || !IsDigit(line[1]) || line[4] != ' ') return std::nullopt;
    if (line[3] != 'M' && line[3] != ' ') return std::nullopt;
    const auto status = StatusOfMark(line[0]);
    const auto kind = KindOfMark(line[2]);
    if (!status || !kind) return std::nullopt;
    ScaleReading reading;
    reading.family = ReadingFamily::Sma;
    reading.kind = *kind;
    reading.status = *status;
    if (reading.status == ReadingStatus::Stable && line[3] == 'M') {
        reading.status = ReadingStatus::Moving;
    }
    if (reading.status == ReadingStatus::Error) reading.error = std::string(1, line[0]);
    PrintoutScan scan(line.substr(kHeaderWidth));
    scan.SkipBlanks();
    if (!scan.ReadValue(reading)) {
        // Over, under and the errors may come with dashes or blanks for a value.
        if (reading.status == ReadingStatus::Stable || reading.status == ReadingStatus::Moving) {
            return std::nullopt;
        }
        return reading;
    }
    scan.SkipBlanks();
    reading.unit = scan.ReadUnit();
    if (!scan.OnlyBlanksLeft()) return std::nullopt;
    return reading;
}

}  // namespace vantrel::printout
