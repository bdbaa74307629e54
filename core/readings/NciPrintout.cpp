// NCI / ECR mode: LF, the weight and its unit, CR; LF, 'S' and two status digits, CR; ETX.
// While the scale moves or is out of range only the status line comes.
#include "PrintoutFamilies.h"
#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

// The status line's end: CR and the ETX that closes the answer. A chunk end may cut the ETX
// off, and another byte may stand where it belongs, so a CR alone, or with an LF, is taken too.
std::optional<std::string_view> BodyBeforeCrEtx(std::string_view line, bool etxNeeded) {
    while (!line.empty() && line.front() == '\n') line.remove_prefix(1);
    const bool etx = !line.empty() && line.back() == '\x03';
    if (etxNeeded && !etx) return std::nullopt;
    if (!line.empty() && (etx || line.back() == '\n')) line.remove_suffix(1);
    if (line.empty() || line.back() != '\r') return std::nullopt;
    line.remove_suffix(1);
    return line;
}

}  // namespace

std::optional<ReadingStatus> ParseNciStatus(std::string_view line) {
    const auto body = BodyBeforeCrEtx(line, false);
    if (!body || body->size() != 3 || (*body)[0] != 'S') return std::nullopt;
    const char motion = (*body)[1], range = (*body)[2];
    if ((motion != '0' && motion != '1') || range < '0' || range > '2') return std::nullopt;
    if (range == '1') return ReadingStatus::Underload;
    if (range == '2') return ReadingStatus::Overload;
    return motion == '1' ? ReadingStatus::Moving : ReadingStatus::Stable;
}

std::optional<ScaleReading> ParseNci(std::string_view line) {
    ScaleReading reading;
    reading.family = ReadingFamily::Nci;
    const auto body = BodyBeforeCrEtx(line, true);
    if (body && *body == "?") {
        // The scale did not understand the request.
        reading.status = ReadingStatus::Error;
        reading.error = "?";
        return reading;
    }
    const auto status = ParseNciStatus(line);
    // A stable status alone carries no weight: it only settles the weight line before it.
    if (!status || *status == ReadingStatus::Stable) return std::nullopt;
    reading.status = *status;
    return reading;
}

}  // namespace vantrel::printout
