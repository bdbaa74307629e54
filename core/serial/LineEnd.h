// The line-end chunk rule: with it on, a chunk also ends right after a CR, LF or ETX.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrel {

// The length of the line at the start of `bytes`, its CR, LF, ETX, CR LF or CR ETX included;
// `count` when no line end is in it. A CR at the very end ends the line: its LF, if one follows,
// is not waited for. A frame that ends in ETX alone ends there, so it is not held for more.
std::size_t LineLength(const std::uint8_t* bytes, std::size_t count);

// What a device holds back of a read that brought more than one line: the bytes after the first
// line end wait here for the next ReadChunk. Not thread-safe; the reader alone uses it.
class LineEndChunker {
  public:
    static constexpr std::size_t kCapacity = 2048;

    bool enabled() const { return enabled_; }
    // Switching off delivers what is held with the next chunk, so nothing is lost.
    void SetEnabled(bool on) { enabled_ = on; }

    // Moves the held bytes to the front of `buffer`; returns how many.
    std::uint32_t TakeHeld(std::uint8_t* buffer, std::uint32_t capacity);
    // With the rule on and a line end among the first `count` bytes of `buffer`: keeps the bytes
    // after the first line and returns the line's length. Otherwise returns 0 and keeps nothing.
    std::uint32_t CutAtLineEnd(const std::uint8_t* buffer, std::uint32_t count);
    bool holding() const { return heldCount_ != 0; }
    void Clear() { heldCount_ = 0; }

  private:
    bool enabled_ = false;
    std::array<std::uint8_t, kCapacity> held_{};
    std::uint32_t heldCount_ = 0;
};

}  // namespace vantrel
