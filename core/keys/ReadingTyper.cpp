// ReadingTyper: each chunk and each whole reading to the way of typing chosen for it.
#include "ReadingTyper.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ReadingLogTap.h"
#include "readings/ReadingWatcher.h"

namespace vantrel {
namespace {

// A whole reading as a printout would show it: "2.5 oz".
std::string ReadingAsLine(const ScaleReading& reading) {
    std::string line = reading.Text();
    if (!reading.unit.empty()) line += ' ' + reading.unit;
    return line;
}

}  // namespace

void ReadingTyper::TypeReading(const KeystrokeOwner& owner, const ScaleReading& reading) {
    if (ReadingWatcher* watcher = owner.readingWatcher.load(std::memory_order_acquire))
        watcher->OnReading(reading);
    if (!Logged(owner, reading)) return;
    const std::shared_ptr<const ReadingOutput> output = owner.readingOutput.Get();
    const std::string line = ReadingAsLine(reading);
    if (output != nullptr && output->typeWhat == TypeWhat::Reading) {
        template_.TypeReading(owner, *output, reading, line);
    } else {
        asSent_.TypeWholeReading(owner, output.get(), reading, line);
    }
}

void ReadingTyper::TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                             std::uint32_t count) {
    const std::shared_ptr<const ReadingOutput> output = owner.readingOutput.Get();
    if (output != nullptr && output->typeWhat == TypeWhat::Reading) {
        if (way_ != TypeWhat::Reading) StartReadings();
        template_.TypeChunk(owner, *output, bytes, count);
        return;
    }
    if (way_ != TypeWhat::AsSent) StartAsSent();
    LineAssembler& held = template_.lines();
    if (held.holding()) {
        // A line's start held for a template that was switched off is typed ahead of its rest.
        std::string line = held.TakeHeld();
        line.append(reinterpret_cast<const char*>(bytes), count);
        asSent_.TypeChunk(owner, output.get(), reinterpret_cast<const std::uint8_t*>(line.data()),
                          static_cast<std::uint32_t>(line.size()));
        return;
    }
    asSent_.TypeChunk(owner, output.get(), bytes, count);
}

void ReadingTyper::StartReadings() {
    way_ = TypeWhat::Reading;
    StableLineFilter& filter = asSent_.filter();
    if (filter.holding()) {
        // The start the filter held back was never typed: here it is the start of a reading.
        const std::vector<std::uint8_t> start = filter.TakeHeld();
        template_.lines().StartWith(
            std::string_view(reinterpret_cast<const char*>(start.data()), start.size()));
        asSent_.lines().Reset();
    } else {
        template_.lines().TakeOver(asSent_.lines());
    }
    filter.Reset();
    counter_.dropLeadingEnter = false;
}

void ReadingTyper::StartAsSent() {
    way_ = TypeWhat::AsSent;
    LineAssembler& readingLines = template_.lines();
    if (readingLines.skipping()) {
        readingLines.Reset();
        asSent_.StartInLine();
    } else {
        // A start held for the template is typed ahead of the chunk: both begin at its start.
        asSent_.StartAtLineStart();
    }
}

}  // namespace vantrel
