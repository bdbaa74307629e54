// ReadingTyper: the chunk's way from the port to the key sink.
#include "ReadingTyper.h"

namespace vantrel {

void ReadingTyper::TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                             std::uint32_t count) {
    if (owner.stableOnly.load(std::memory_order_acquire)) {
        const auto& kept = filter_.Filter(bytes, count);
        bytes = kept.data();
        count = static_cast<std::uint32_t>(kept.size());
    } else {
        // Switching the filter on later starts it at a line start.
        filter_.Reset();
    }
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
    KeyEvent events[2] = {{key, 0, 0, 0}, {key, 0, KeyFlag::KeyUp, 0}};
    counter_.SendKeySequence(events, 2);
}

}  // namespace vantrel
