// The frames that start with STX and are no Toledo continuous frame: Rinstrum (ending in ETX)
// and the Mettler Toledo POS protocol (ending in CR).
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
// Rinstrum: a sign column, then the weight right-aligned in seven.
constexpr std::size_t kRinstrumWeightWidth = 7;

// Rinstrum's status letters; the gravest of them decides.
bool TakeRinstrumLetter(char letter, ScaleReading& reading) {
    switch (letter) {
        case 'G':
            reading.kind = WeightKind::Gross;
            return true;
        case 'N':
            reading.kind = WeightKind::Net;
            return true;
        case 'M':
            if (reading.status == ReadingStatus::Stable) reading.status = ReadingStatus::Moving;
            return true;
        case 'O':
        case 'U':
            if (reading.status != ReadingStatus::Error) {
                reading.status = letter == 'O' ? ReadingStatus::Overload : ReadingStatus::Underload;
            }
            return true;
        case 'E':
            reading.status = ReadingStatus::Error;
            reading.error = "E";
            return true;
        default:
            return false;
    }
}

bool WeightColumns(std::string_view weight) {
    for (const char c : weight) {
        if (!IsDigit(c) && c != '.' && c != ' ') return false;
    }
    return true;
}

// The POS protocol's status byte after '?': bit 0 motion, bit 1 over capacity, bit 2 under
// zero, bit 5 net, bit 6 always set. With none of the first three the scale still gave no
// weight (outside the zero-capture range, say): an error.
std::optional<ScaleReading> PosStatus(unsigned char status) {
    if ((status & 0x40) == 0 || (status & 0x80) != 0) return std::nullopt;
    ScaleReading reading;
    reading.family = ReadingFamily::ToledoPos;
    reading.kind = (status & 0x20) != 0 ? WeightKind::Net : WeightKind::Unsaid;
    if ((status & 0x02) != 0) {
        reading.status = ReadingStatus::Overload;
    } else if ((status & 0x04) != 0) {
        reading.status = ReadingStatus::Underload;
    } else if ((status & 0x01) != 0) {
        reading.status = ReadingStatus::Moving;
    } else {
        reading.status = ReadingStatus::Error;
        reading.error = std::string("?") + static_cast<char>(status);
    }
    return reading;
}

}  // namespace

std::optional<ScaleReading> ParseRinstrum(std::string_view frame) {
    if (frame.size() < 3 + kRinstrumWeightWidth || frame.front() != kStx || frame.back() != kEtx)
        return std::nullopt;
    const std::string_view body = frame.substr(1, frame.size() - 2);
    const char sign = body[0];
    if (sign != ' ' && sign != '+' && sign != '-') return std::nullopt;
    const std::string_view weight = body.substr(1, kRinstrumWeightWidth);
    if (!WeightColumns(weight)) return std::nullopt;
    ScaleReading reading;
    reading.family = ReadingFamily::Rinstrum;
    PrintoutScan value(weight);
    value.SkipBlanks();
    if (!value.ReadUnsignedValue(reading) || !value.AtEnd()) return std::nullopt;
    reading.negative = sign == '-';
    PrintoutScan scan(body.substr(1 + kRinstrumWeightWidth));
    std::size_t letters = 0;
    for (; TakeRinstrumLetter(scan.Peek(), reading); ++letters) scan.Take(scan.Peek());
    if (letters == 0) return std::nullopt;
    // The long form: blanks, a dash, and the unit when one is set.
    scan.SkipBlanks();
    scan.Take('-');
    scan.SkipBlanks();
    reading.unit = scan.ReadUnit();
    if (!scan.OnlyBlanksLeft()) return std::nullopt;
    return reading;
}

std::optional<ScaleReading> ParseToledoPos(std::string_view frame) {
    // An LF or ETX after the CR belongs to the line end.
    if (!frame.empty() && (frame.back() == '\n' || frame.back() == kEtx)) frame.remove_suffix(1);
    if (frame.size() < 3 || frame.front() != kStx || frame.back() != '\r') return std::nullopt;
    const std::string_view body = frame.substr(1, frame.size() - 2);
    if (body[0] == '?') {
        if (body.size() != 2) return std::nullopt;
        return PosStatus(static_cast<unsigned char>(body[1]));
    }
    ScaleReading reading;
    reading.family = ReadingFamily::ToledoPos;
    PrintoutScan scan(body);
    if (!scan.ReadUnsignedValue(reading)) return std::nullopt;
    if (scan.Take('N')) reading.kind = WeightKind::Net;
    if (!scan.AtEnd()) return std::nullopt;
    return reading;
}

}  // namespace vantrel::printout
