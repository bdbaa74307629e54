// The log's rows as the way of a reading hands them on.
#include "ReadingLogTap.h"

#include <utility>

#include "output/ReadingPlatform.h"

namespace vantrel {

LocalTime NowOf(const ReadingOutput& output) {
    return output.platform != nullptr ? output.platform->Now() : LocalTime{};
}

bool Logged(const KeystrokeOwner& owner, const ScaleReading& reading) {
    return reading.IsStable() || !owner.stableOnly.load(std::memory_order_acquire);
}

void LogReading(const KeystrokeOwner& owner, const ReadingOutput& output, LocalTime time,
                const ScaleReading& reading, std::string typed, const std::string& line) {
    if (output.log == nullptr) return;
    output.log->Add({time, owner.readingOutput.PortName(), reading, std::move(typed), line});
}

void LogLinesAsSent(const KeystrokeOwner& owner, const ReadingOutput& output,
                    std::span<const LineReading> lines, std::string typed) {
    for (const LineReading& line : lines) {
        if (!line.reading || !Logged(owner, *line.reading)) continue;
        LogReading(owner, output, NowOf(output), *line.reading, std::move(typed), line.line);
        typed.clear();
    }
}

}  // namespace vantrel
