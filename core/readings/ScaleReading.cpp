// The reading's own accessors and the choice of the format that reads a line.
#include "ScaleReading.h"

#include <charconv>

#include "PrintoutFamilies.h"
#include "PrintoutScan.h"
#include "ReadingStarts.h"

namespace vantrel {

std::string ScaleReading::Text(char decimalMark) const {
    std::string text = negative && HasValue() ? "-" + number : number;
    for (char& c : text) {
        if (c == '.') c = decimalMark;
    }
    return text;
}

int ScaleReading::Decimals() const {
    const std::size_t point = number.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

double ScaleReading::Value() const {
    if (!HasValue()) return 0;
    // from_chars reads the point whatever locale the desktop toolkit put in place; strtod would
    // stop at it under a decimal-comma LC_NUMERIC and give 12 for 12.34.
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return negative ? -value : value;
}

std::optional<ScaleReading> ParseScaleReading(std::string_view line) {
    using namespace printout;
    if (line.size() > kLongestReadingLine + 3) return std::nullopt;
    while (!line.empty() && (line.front() == '\r' || line.front() == '\n')) line.remove_prefix(1);
    // A Toledo frame carries its CR, and the checksum after it, as part of the line.
    if (!line.empty() && line[0] == '\x02') return ParseToledo(line);
    const std::string_view text = WithoutLineEnds(line);
    if (text.empty() || text.size() > kLongestReadingLine) return std::nullopt;
    for (auto parse : {ParseSma, ParseAandD, ParseMtSics, ParseSartorius, ParseOhaus}) {
        if (auto reading = parse(text)) return reading;
    }
    return std::nullopt;
}

const char* FamilyName(ReadingFamily family) {
    switch (family) {
        case ReadingFamily::AandD:
            return "A&D";
        case ReadingFamily::MtSics:
            return "MT-SICS";
        case ReadingFamily::Sartorius16:
            return "Sartorius 16";
        case ReadingFamily::Sartorius22:
            return "Sartorius 22";
        case ReadingFamily::Ohaus:
            return "Ohaus";
        case ReadingFamily::Toledo:
            return "Toledo";
        case ReadingFamily::Sma:
            return "SMA";
    }
    return "";
}

const char* StatusName(ReadingStatus status) {
    switch (status) {
        case ReadingStatus::Stable:
            return "stable";
        case ReadingStatus::Moving:
            return "moving";
        case ReadingStatus::Overload:
            return "overload";
        case ReadingStatus::Underload:
            return "underload";
        case ReadingStatus::Error:
            return "error";
    }
    return "";
}

const char* KindName(WeightKind kind) {
    switch (kind) {
        case WeightKind::Gross:
            return "gross";
        case WeightKind::Net:
            return "net";
        case WeightKind::Tare:
            return "tare";
        case WeightKind::Difference:
            return "difference";
        case WeightKind::Unsaid:
            break;
    }
    return "";
}

}  // namespace vantrel
