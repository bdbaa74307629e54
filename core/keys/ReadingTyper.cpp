// ReadingTyper: the chunk's way from the port to the key sink.
#include "ReadingTyper.h"

#include <chrono>
#include <vector>

#include "TypingPause.h"

namespace vantrel {

void ReadingTyper::TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                             std::uint32_t count) {
    if (owner.stableOnly.load(std::memory_order_acquire)) {
        const auto& kept = filter_.Filter(bytes, count);
        TypeBytes(owner, kept.data(), static_cast<std::uint32_t>(kept.size()));
    } else if (filter_.holding()) {
        // A line held back when the filter was switched off is typed whole, ahead of its rest.
        std::vector<std::uint8_t> line = filter_.TakeHeld();
        line.insert(line.end(), bytes, bytes + count);
        TypeBytes(owner, line.data(), static_cast<std::uint32_t>(line.size()));
    } else {
        // Switching the filter on later starts it at a line start.
        filter_.Reset();
        TypeBytes(owner, bytes, count);
    }
}

void ReadingTyper::TypeBytes(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                             std::uint32_t count) {
    counter_.sent = false;
    translator_.TypeChunk(owner, bytes, count);
    if (!counter_.sent) return;
    std::uint8_t key = 0;
    switch (owner.keyAfterReading.load(std::memory_order_acquire)) {
        case KeyAfterEnter:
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
}

}  // namespace vantrel
