// The monitor's column of readings: the typing path's whole lines, read with its reader.
#include "LineReadings.h"

namespace vantrel::monitor {

// Turns scale output into short descriptions: Feed collects lines across chunks, parses those that
// are complete and joins what DescribeReading makes of them.
std::string DescribeReading(const ScaleReading& reading) {
    std::string text = std::string(FamilyName(reading.family)) + ' ' + StatusName(reading.status);
    for (const std::string& part :
         {std::string(KindName(reading.kind)), reading.Text(), reading.unit, reading.error}) {
        // Empty parts are skipped together with their blank, so a reading without a unit leaves no
        // gap.
        if (!part.empty()) text += ' ' + part;
    }
    return text;
}

std::string LineReadings::Feed(const std::uint8_t* bytes, std::uint32_t count) {
    std::string described;
    for (const std::string& line : lines_.Take(bytes, count)) {
        if (const auto reading = ParseScaleReading(line)) {
            if (!described.empty()) described += "; ";
            described += DescribeReading(*reading);
        }
    }
    return described;
}

}  // namespace vantrel::monitor
