// Turns received chunks into key events under the guard, the receive mode and escape commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "KeySink.h"
#include "KeystrokeOwner.h"

namespace vantrel {

class Translator {
  public:
    static constexpr std::uint32_t kCommandBufferSize = 1000;
    static constexpr std::size_t kPendingEvents = 256;

    explicit Translator(KeySink& keys) : keys_(keys) {}

    // Types one chunk for `owner`. Escape state carries over from call to call.
    void TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes, std::uint32_t count);

    bool escapeActive() const { return escapeActive_; }
    std::uint32_t writePosition() const { return writePosition_; }

  private:
    struct ChunkFilter {
        bool valueStarted = false;
        bool inNumber = false;
        bool numberEnded = false;
    };

    // True when the byte was consumed by the escape-command state machine.
    bool HandleEscape(std::uint8_t byte);
    static bool PassesMode(std::int32_t mode, std::uint8_t byte, ChunkFilter& filter);
    inline void TypeByte(std::uint8_t byte);
    inline void PressAndRelease(std::uint8_t virtualKey, bool shift);
    void Flush();

    KeySink& keys_;
    bool escapeActive_ = false;
    std::uint32_t writePosition_ = 0;
    std::array<std::uint8_t, kCommandBufferSize> commandBuffer_{};
    // Key events of the current chunk not yet handed to the platform.
    std::array<KeyEvent, kPendingEvents> pending_{};
    std::size_t pendingCount_ = 0;
};

}  // namespace vantrel
