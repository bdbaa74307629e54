// TellEndedRest: one reading of the rest, when it ended in the last chunk.
#include "EndedRestTap.h"

#include <optional>
#include <string>

#include "readings/ReadingWatcher.h"

namespace vantrel {

void TellEndedRest(const KeystrokeOwner& owner, LineAssembler& lines) {
    std::string rest;
    if (!lines.TakeEndedRest(rest)) return;
    ReadingWatcher* watcher = owner.readingWatcher.load(std::memory_order_acquire);
    if (watcher == nullptr) return;
    if (const std::optional<ScaleReading> reading = ParseScaleReading(rest))
        watcher->OnReading(*reading);
}

}  // namespace vantrel
