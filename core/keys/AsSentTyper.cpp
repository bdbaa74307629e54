// AsSentTyper: bytes through the filter to the translator; the lines beside them to the log.
#include "AsSentTyper.h"

#include <chrono>
#include <vector>

#include "EndedRestTap.h"
#include "ReadingLogTap.h"
#include "TypingPause.h"
#include "WeightToType.h"

namespace vantrel {

void AsSentTyper::TypeChunk(const KeystrokeOwner& owner, const ReadingOutput* output,
                            const std::uint8_t* bytes, std::uint32_t count) {
    const bool logging = output != nullptr && output->log != nullptr;
    counter_.Start(logging);
    if (owner.keyAfterReading.load(std::memory_order_acquire) != KeyAfterEnter)
        counter_.dropLeadingEnter = false;
    std::span<const LineReading> lines;
    if (owner.stableOnly.load(std::memory_order_acquire)) {
        const auto& kept = filter_.Filter(bytes, count);
        TypeBytes(owner, kept.data(), static_cast<std::uint32_t>(kept.size()));
        notice_.Tell(output, filter_.TakeLineNotJudged());
        // The filter read the lines; they are followed for "the reading" chosen later.
        lines = filter_.Judged();
        lines_.Follow(bytes, count);
    } else {
        if (filter_.holding()) {
            // A line held back when the filter was switched off is typed whole, ahead of its
            // rest.
            std::vector<std::uint8_t> line = filter_.TakeHeld();
            line.insert(line.end(), bytes, bytes + count);
            TypeBytes(owner, line.data(), static_cast<std::uint32_t>(line.size()));
        } else {
            // Switching the filter on later starts it at a line start.
            filter_.Reset();
            TypeBytes(owner, bytes, count);
        }
        lines = ReadLines(owner, logging, bytes, count);
    }
    TellEndedRest(owner, lines_);
    TellReadings(owner.readingWatcher.load(std::memory_order_acquire), lines);
    if (logging) LogLinesAsSent(owner, *output, lines, counter_.TakeText());
}

void AsSentTyper::TypeWholeReading(const KeystrokeOwner& owner, const ReadingOutput* output,
                                   const ScaleReading& reading, const std::string& text) {
    const bool logging = output != nullptr && output->log != nullptr;
    counter_.Start(logging);
    counter_.dropLeadingEnter = false;
    if (IsWeightToType(reading)) {
        TypeBytes(owner, reinterpret_cast<const std::uint8_t*>(text.data()),
                  static_cast<std::uint32_t>(text.size()));
    }
    if (logging) LogReading(owner, *output, NowOf(*output), reading, counter_.TakeText(), text);
}

void AsSentTyper::StartAtLineStart() {
    filter_.Reset();
    lines_.Reset();
}

void AsSentTyper::StartInLine() {
    filter_.StartInLine();
    lines_.StartInLine();
}

std::span<const LineReading> AsSentTyper::ReadLines(const KeystrokeOwner& owner, bool logging,
                                                    const std::uint8_t* bytes,
                                                    std::uint32_t count) {
    // The lines are followed unread too: "the reading" chosen later starts where they are.
    if (!logging && owner.readingWatcher.load(std::memory_order_acquire) == nullptr) {
        lines_.Follow(bytes, count);
        return {};
    }
    readLines_.Clear();
    for (const std::string& line : lines_.Take(bytes, count)) readLines_.Read(line);
    return readLines_.All();
}

void AsSentTyper::TypeBytes(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                            std::uint32_t count) {
    translator_.TypeChunk(owner, bytes, count);
    if (counter_.sent) PressKeyAfterReading(owner);
}

void AsSentTyper::PressKeyAfterReading(const KeystrokeOwner& owner) {
    std::uint8_t key = 0;
    switch (owner.keyAfterReading.load(std::memory_order_acquire)) {
        case KeyAfterEnter:
            // The line's own CR (or an escape command) pressed it already: one Enter a reading.
            if (counter_.lastKey == Vk::Return) return;
            key = Vk::Return;
            break;
        case KeyAfterTab:
            key = Vk::Tab;
            break;
        default:
            return;
    }
    // A slow target gets the same pause before this key as between the reading's characters.
    const std::int32_t delay = owner.keyDelay.load(std::memory_order_relaxed);
    if (delay > 0 && delay <= 1000 &&
        !PauseTypingUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(delay))) {
        return;
    }
    KeyEvent events[2] = {{key, 0, 0, 0}, {key, 0, KeyFlag::KeyUp, 0}};
    counter_.SendKeySequence(events, 2);
    counter_.dropLeadingEnter = key == Vk::Return;
}

}  // namespace vantrel
