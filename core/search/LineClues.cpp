// LineClues: lines cut with the readings' own line-end rule, parity read off bit 7.
#include "LineClues.h"

#include <bit>

#include "readings/ReadingLine.h"

namespace vantrel {
namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A bare number printed by a scale (CAS's 10-byte form "000013.5", Shimadzu's "-  186.65g")
// is padded to its width or names its unit; a 7-bit scale heard at half its rate gives lines
// such as "8" CR, which are neither.
constexpr int kBareNumberDigits = 5;

int Digits(std::string_view line) {
    int digits = 0;
    for (const char c : line) digits += c >= '0' && c <= '9' ? 1 : 0;
    return digits;
}

// A line that says its status or is of a known family; a bare number only in a printout's form.
bool SaysItIsAReading(const ScaleReading& reading, std::string_view line) {
    if (reading.status != ReadingStatus::Unsaid || reading.family != ReadingFamily::Generic) {
        return true;
    }
    return !reading.unit.empty() || Digits(line) >= kBareNumberDigits;
}

bool CountsAsReading(const ScaleReading& reading, std::string_view line) {
    if (reading.status == ReadingStatus::Overload || reading.status == ReadingStatus::Underload) {
        return true;
    }
    return reading.HasValue() && SaysItIsAReading(reading, line);
}

std::string ClearBitSeven(std::string_view bytes) {
    std::string cleared(bytes);
    for (char& c : cleared) c = static_cast<char>(c & 0x7F);
    return cleared;
}

// The bit even parity would put in bit 7: '1' is 0x31 with three ones, giving 1 (0xB1 on the
// line); 'S' is 0x53 with four, giving 0.
int OddOnes(unsigned char c) {
    return std::popcount(static_cast<unsigned>(c & 0x7F)) & 1;
}

}  // namespace

std::optional<HeardReading> FindReading(std::string_view bytes, bool skipFirst, bool sevenBits) {
    const std::string text = sevenBits ? ClearBitSeven(bytes) : std::string(bytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        const std::size_t length = ReadingLineLength(data + at, text.size() - at);
        const std::string_view line(text.data() + at, length);
        const bool whole = IsLineEnd(line.back()) || (length >= 2 && line[length - 2] == '\r');
        if (!whole) break;
        if (!(first && skipFirst)) {
            const auto reading = ParseScaleReading(line);
            if (reading && CountsAsReading(*reading, line)) {
                return HeardReading{*reading, std::string(line),
                                    std::string(bytes.substr(at, length))};
            }
        }
        first = false;
        at += length;
    }
    return std::nullopt;
}

std::optional<LineSettings> FramingFromBitSeven(std::string_view raw) {
    bool allClear = true, allSet = true, even = true, odd = true;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        const int bit = byte >> 7;
        allClear = allClear && bit == 0;
        allSet = allSet && bit == 1;
        even = even && bit == OddOnes(byte);
        odd = odd && bit != OddOnes(byte);
    }
    LineSettings line;
    // Tested first, so clear bytes that would also fit a parity stay at the default; empty input
    // ends here too.
    if (allClear) return line;
    line.dataBits = 7;
    // Parity goes before the constant bit: '1' and '2' under even parity come as 0xB1 and 0xB2,
    // where allSet holds as well.
    if (even) {
        line.parity = Parity::Even;
    } else if (odd) {
        line.parity = Parity::Odd;
    } else if (allSet) {
        line.parity = Parity::Mark;
    } else {
        return std::nullopt;
    }
    return line;
}

}  // namespace vantrel
