// Turns received chunks into key events under the guard, the receive mode and escape commands.
#pragma once

#include <array>
#include <chrono>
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

    // Types one chunk for `owner`. Escape state carries over from call to call. With a key
    // delay each key goes out on its own, at least that long after the one before, and a
    // stop of the typing thread ends the chunk before its next key.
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
    inline void PressAndRelease(std::uint8_t virtualKey, bool shift, char32_t character);
    bool PaceNextKey();
    void Flush();

    KeySink& keys_;
    bool escapeActive_ = false;
    std::uint32_t writePosition_ = 0;
    std::array<std::uint8_t, kCommandBufferSize> commandBuffer_{};
    // Key events of the current chunk not yet handed to the platform.
    std::array<KeyEvent, kPendingEvents> pending_{};
    std::size_t pendingCount_ = 0;
    // Pacing of the chunk being typed; a stopped chunk types nothing more.
    std::chrono::milliseconds keyDelay_{0};
    bool stopped_ = false;
    bool usKeys_ = false;               // the chunk is typed as fixed US keys
    std::uint32_t characterFlags_ = 0;  // on every event of a character's key
    std::chrono::steady_clock::time_point lastKeySent_{};
};

}  // namespace vantrel
