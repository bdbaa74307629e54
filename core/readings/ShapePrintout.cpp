// Printouts read by the shapes many makers share: status and gross/net words before the value
// (with or without commas, fields between, any case), marks glued to the value or standing
// after the unit or after a gross/net letter, '?' on either side, glued units. Any word it
// does not know makes the line no reading: text and the answers that only carry numbers
// (identification, capacity, date, time) stay text.
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"
#include "PrintoutWords.h"

namespace vantrel::printout {
namespace {

struct Shape {
    ScaleReading reading;
    std::optional<ReadingStatus> status;  // the gravest mark so far
    bool statusWord = false;              // a status word came before the value
    bool kindAfterValue = false;          // a gross/net letter stood after the value
    bool hasValue = false;
    bool minus = false;  // the sign, also when no digits follow it
};

void Mark(Shape& shape, ReadingStatus status) {
    if (!shape.status || Gravity(status) > Gravity(*shape.status)) shape.status = status;
}

bool IsLamp(char c) {
    return (static_cast<unsigned char>(c) & 0x80) != 0;
}

// A device-ID field between the status words and the value: digits glued to a lamp byte (bit 7
// set), closed by a comma.
bool TakeDeviceField(PrintoutScan& scan) {
    const std::string_view rest = scan.Rest();
    std::size_t at = 0;
    while (at < rest.size() && IsDigit(rest[at])) ++at;
    const std::size_t digits = at;
    while (at < rest.size() && IsLamp(rest[at])) ++at;
    if (digits == 0 || at == digits || at == rest.size() || rest[at] != ',') return false;
    scan.Take(rest.substr(0, at + 1));
    return true;
}

// A word before the value. A single S or U glued to the sign is a status letter (stable,
// unstable); other words must be status or gross/net words. A letter glued to digits is no mark
// ("S11", "I50").
bool TakeWordBefore(PrintoutScan& scan, Shape& shape) {
    const std::string_view word = scan.ReadWord();
    const bool colon = scan.Take(':');
    const char next = scan.Peek();
    if (IsDigit(next) && !colon) return false;
    const bool letterMark = (word == "S" || word == "U") && !colon;
    if (letterMark && (next == '+' || next == '-')) {
        Mark(shape, word == "S" ? ReadingStatus::Stable : ReadingStatus::Moving);
        return true;
    }
    if (const auto status = StatusWord(word); status && !colon) {
        Mark(shape, *status);
        shape.statusWord = true;
        return true;
    }
    if (const auto kind = KindWord(word)) {
        shape.reading.kind = *kind;
        return true;
    }
    return false;
}

// Up to the value's first byte; false when something no printout puts there comes first.
bool ReadBeforeValue(PrintoutScan& scan, Shape& shape) {
    for (;;) {
        scan.SkipBlanks();
        const char c = scan.Peek();
        if (IsDigit(c) && shape.statusWord && TakeDeviceField(scan)) continue;
        if (scan.AtEnd() || c == '+' || c == '-' || c == '.' || IsDigit(c)) return true;
        if (c == ',' || c == '?' || (IsLamp(c) && shape.statusWord)) {
            if (c == '?') Mark(shape, ReadingStatus::Moving);
            scan.Take(c);
        } else if (!IsLetter(c) || !TakeWordBefore(scan, shape)) {
            return false;
        }
    }
}

// The sign and the value; a sign with no digits after it is kept (over- and underload marks).
bool ReadValueHere(PrintoutScan& scan, Shape& shape) {
    if (scan.Take('-')) {
        shape.minus = true;
    } else {
        scan.Take('+');
    }
    scan.SkipBlanks();
    shape.hasValue = scan.ReadUnsignedValue(shape.reading);
    shape.reading.negative = shape.minus && shape.hasValue;
    return true;
}

bool TakeWordAfter(std::string_view word, Shape& shape) {
    ScaleReading& reading = shape.reading;
    if (reading.unit.empty() && !shape.kindAfterValue && shape.hasValue && IsUnitWord(word)) {
        reading.unit = word;
        return true;
    }
    if (const auto kind = KindWord(word)) {
        reading.kind = *kind;
        shape.kindAfterValue = true;
        return true;
    }
    if (const auto status = MarkWord(word)) {
        Mark(shape, *status);
        return true;
    }
    return false;
}

bool ReadAfterValue(PrintoutScan& scan, Shape& shape) {
    for (;;) {
        scan.SkipBlanks();
        if (scan.AtEnd()) return true;
        if (scan.Take(',')) continue;
        if (scan.Take('?')) {
            Mark(shape, ReadingStatus::Moving);
            continue;
        }
        const std::string_view word = scan.ReadUnit();
        if (word.empty() || !TakeWordAfter(word, shape)) return false;
    }
}

std::optional<ScaleReading> Finish(Shape& shape) {
    ScaleReading& reading = shape.reading;
    if (shape.status) {
        reading.status = *shape.status;
    } else if (shape.kindAfterValue) {
        // The status column after the gross/net letter is blank: nothing moves.
        reading.status = ReadingStatus::Stable;
    } else {
        reading.status = ReadingStatus::Unsaid;
    }
    if (!shape.hasValue) {
        // Over- and underload marks come without digits, the sign telling which.
        if (reading.status == ReadingStatus::Overload && shape.minus)
            reading.status = ReadingStatus::Underload;
        const bool outOfRange = reading.status == ReadingStatus::Overload ||
                                reading.status == ReadingStatus::Underload ||
                                reading.status == ReadingStatus::Error;
        if (!outOfRange || !shape.statusWord) return std::nullopt;
        reading.unit.clear();
    }
    return reading;
}

}  // namespace

std::optional<ScaleReading> ParseByShape(std::string_view line) {
    Shape shape;
    shape.reading.family = ReadingFamily::Generic;
    PrintoutScan scan(line);
    if (!ReadBeforeValue(scan, shape)) return std::nullopt;
    ReadValueHere(scan, shape);
    if (!ReadAfterValue(scan, shape)) return std::nullopt;
    return Finish(shape);
}

}  // namespace vantrel::printout
