// The monitor's column of readings, read with the same reader as the stable-readings filter.
#include "LineReadings.h"

#include "readings/ReadingLine.h"
#include "readings/ReadingStarts.h"

namespace vantrel::monitor {

std::string DescribeReading(const ScaleReading& reading) {
    std::string text = std::string(FamilyName(reading.family)) + ' ' + StatusName(reading.status);
    for (const std::string& part :
         {std::string(KindName(reading.kind)), reading.Text(), reading.unit, reading.error}) {
        if (!part.empty()) text += ' ' + part;
    }
    return text;
}

std::string LineReadings::Feed(const std::uint8_t* bytes, std::uint32_t count) {
    described_.clear();
    std::uint32_t at = 0;
    if (checkByteDue_ && count != 0 && BelongsToFrame(bytes[0])) at = 1;
    checkByteDue_ = false;
    while (at < count) {
        // The line so far is the start of what the reader sees; a frame's checksum goes with it.
        const std::size_t before = line_.size();
        line_.append(reinterpret_cast<const char*>(bytes + at), count - at);
        const std::size_t length =
            ReadingLineLength(reinterpret_cast<const std::uint8_t*>(line_.data()), line_.size());
        const std::size_t taken = length - before;
        at += static_cast<std::uint32_t>(taken);
        line_.resize(length);
        const char last = line_.back();
        const bool frameWithCheck = IsToledoFrame(std::string_view(line_).substr(0, length - 1));
        if (last != '\r' && last != '\n' && !frameWithCheck) {
            // No line end yet; a start longer than any reading is no reading.
            if (line_.size() > kLongestReadingLine + 2) line_.clear();
            continue;
        }
        checkByteDue_ = at == count && last == '\r' && IsToledoFrame(line_);
        LineEnded();
    }
    return described_;
}

void LineReadings::LineEnded() {
    if (const auto reading = ParseScaleReading(line_)) {
        if (!described_.empty()) described_ += "; ";
        described_ += DescribeReading(*reading);
    }
    line_.clear();
}

}  // namespace vantrel::monitor
