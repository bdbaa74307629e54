// What the reader makes of the bytes a driver delivers: error marks taken out and counted, and
// with 7 data bits only the data bits kept.
#pragma once

#include <atomic>
#include <cstdint>

#include "LineSettings.h"

namespace vantrel {

// With parity checked, the Linux driver marks a byte received with a parity or framing error as
// 0xFF 0x00 byte, and doubles a real 0xFF. Such a byte is kept (its data bits are most often
// right: the parity setting differs from the scale's) and counted, so a user who sees the count
// grow knows the line settings are wrong. A mark split between two reads is completed by the
// next one. Not thread-safe except for errors(); the reader alone filters.
class ReceivedByteFilter {
  public:
    // `marked`: the driver marks errors as above. A new opening starts with no partial mark and
    // the count at 0.
    void Reset(const LineSettings& line, bool marked);
    // Filters the `count` bytes at `bytes` in place; returns how many remain (possibly 0 when
    // they end inside a mark).
    std::uint32_t Filter(std::uint8_t* bytes, std::uint32_t count);
    // Bytes received with a parity or framing error since the opening; any thread.
    std::uint64_t errors() const { return errors_.load(std::memory_order_relaxed); }
    // For drivers that report errors by count rather than marks (Windows).
    void AddErrors(std::uint64_t count) { errors_.fetch_add(count, std::memory_order_relaxed); }

  private:
    enum class MarkState { None, SawFF, SawFF00 };

    std::uint8_t Keep(std::uint8_t byte) const { return sevenBits_ ? byte & 0x7F : byte; }

    bool sevenBits_ = false;
    bool marked_ = false;
    MarkState state_ = MarkState::None;
    std::atomic<std::uint64_t> errors_{0};
};

}  // namespace vantrel
