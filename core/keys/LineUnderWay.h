// Whether a port's first chunk may begin with the rest of a line the scale was printing as the
// port opened, told by the time it came.
#pragma once

#include <chrono>
#include <cstdint>

namespace vantrel {

// The rest of a line under way at the opening comes at once; a scale that prints when asked or
// when its key is pressed starts a line after a silence. A first byte that came this long after
// the opening starts a line: room for a USB adapter's latency and a loaded machine.
inline constexpr std::chrono::milliseconds kLineUnderWayWindow{1000};

// One byte at the slowest rate of the list, 1200 baud, with 12 bits a character (parity and two
// stop bits): a chunk's first byte came at least this long a byte before the chunk.
inline constexpr std::chrono::milliseconds kSlowestByteTime{10};

// True when the first byte of a first chunk of `count` bytes, handed on `sinceOpen` after the
// port opened, may have come within kLineUnderWayWindow of the opening.
inline bool MayBeginInALineUnderWay(std::chrono::steady_clock::duration sinceOpen,
                                    std::uint32_t count) {
    return sinceOpen < kLineUnderWayWindow + count * kSlowestByteTime;
}

}  // namespace vantrel
