// The reading's own accessors and the choice of the format that reads a line.
#include "ScaleReading.h"

#include <charconv>

#include "OwnFormatInUse.h"
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"
#include "ReadingLine.h"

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

namespace {

bool IsNoise(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\x02') || byte >= 0x80;
}

// A frame from STX: Toledo continuous, Rinstrum (to ETX) or the POS protocol (to CR).
std::optional<ScaleReading> ParseStxFrame(std::string_view line, bool& stxFamily) {
    using namespace printout;
    stxFamily = true;
    // Its CR and the checksum after it belong to the line.
    if (line.size() >= kToledoFrameLength && line.size() <= kToledoFrameLength + 1 &&
        line[kToledoFrameLength - 1] == '\r') {
        return ParseToledo(line);
    }
    if (auto reading = ParseRinstrum(line)) return reading;
    if (auto reading = ParseToledoPos(line)) return reading;
    stxFamily = false;
    return std::nullopt;
}

}  // namespace

std::optional<ScaleReading> ParseScaleReading(std::string_view line) {
    const auto own = OwnFormatInUse();
    return ParseScaleReading(line, own.get());
}

std::optional<ScaleReading> ParseScaleReading(std::string_view line, const OwnFormat* own) {
    using namespace printout;
    if (line.size() > kLongestReadingLine + 3) return std::nullopt;
    bool noise = false;
    for (; !line.empty() && IsNoise(line.front()); line.remove_prefix(1)) {
        noise = noise || (line.front() != '\r' && line.front() != '\n');
    }
    // The user wrote the pattern for this scale: where it reads the line whole, it knows better
    // than a family whose layout the line only happens to fit.
    if (own != nullptr) {
        if (auto reading = own->Read(!line.empty() && line[0] == '\x02' ? line.substr(1) : line))
            return reading;
    }
    if (!line.empty() && line[0] == '\x02') {
        bool stxFamily = false;
        auto reading = ParseStxFrame(line, stxFamily);
        // A Toledo frame's checksum is found by its place after the frame's start; with bytes in
        // front, the line's end is not where the frame says.
        if (stxFamily && noise && IsToledoFrame(line.substr(0, kToledoFrameLength)))
            return std::nullopt;
        if (stxFamily) return reading;
        line.remove_prefix(1);
    }
    if (auto reading = ParseNci(line)) return reading;
    if (ParseNciStatus(line)) return std::nullopt;
    const std::string_view text = WithoutLineEnds(line);
    if (text.empty() || text.size() > kLongestReadingLine) return std::nullopt;
    for (auto parse : {ParseSma, ParseAandD, ParseMtSics, ParseSartorius, ParseOhaus}) {
        if (auto reading = parse(text)) return reading;
    }
    auto reading = ParseByShape(text);
    // A bare number after noise bytes is what garbage on a line at the wrong rate looks like:
    // only a unit or a word says it is a weight.
    if (reading && noise && reading->unit.empty() && reading->kind == WeightKind::Unsaid &&
        reading->status == ReadingStatus::Unsaid) {
        return std::nullopt;
    }
    return reading;
}

std::optional<ReadingStatus> StatusLineAfterWeight(std::string_view line) {
    return printout::ParseNciStatus(line);
}

bool AwaitsStatusLine(const ScaleReading& reading) {
    return reading.status == ReadingStatus::Unsaid && reading.HasValue();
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
        case ReadingFamily::Rinstrum:
            return "Rinstrum";
        case ReadingFamily::ToledoPos:
            return "Toledo POS";
        case ReadingFamily::Nci:
            return "NCI";
        case ReadingFamily::Generic:
            return "generic";
        case ReadingFamily::Hid:
            return "HID";
        case ReadingFamily::Own:
            return "own";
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
        case ReadingStatus::Unsaid:
            return "unsaid";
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
