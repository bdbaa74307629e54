// LineReadings: the entries of earlier chunks are overwritten in place.
#include "LineReadings.h"

#include "ReadingWatcher.h"

namespace vantrel {

void LineReadings::Add(std::string_view line, const std::optional<ScaleReading>& reading) {
    if (count_ == lines_.size()) lines_.emplace_back();
    LineReading& entry = lines_[count_++];
    entry.line.assign(line);
    entry.reading = reading;
}

void TellReadings(ReadingWatcher* watcher, std::span<const LineReading> lines) {
    if (watcher == nullptr) return;
    for (const LineReading& line : lines) {
        if (line.reading) watcher->OnReading(*line.reading);
    }
}

}  // namespace vantrel
