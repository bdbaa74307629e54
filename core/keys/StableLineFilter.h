// Lets through only the lines a scale marks as stable readings; other lines pass as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "readings/ReadingStarts.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// Drops the lines that read as a moving, overloaded, underloaded or error reading of a known
// format (ParseScaleReading); every other byte passes in order. A line cut by a chunk end is held
// back while its start could still become such a line, so its fate never depends on where the
// chunks were cut; a line is typed at the latest with the chunk that brings its end (for a Toledo
// frame, the byte after its CR: its checksum, or the next frame's STX).
class StableLineFilter {
  public:
    StableLineFilter() {
        kept_.reserve(2048 + kLongestReadingLine);
        held_.reserve(2048 + kLongestReadingLine);
    }

    // The bytes of `chunk` to type; valid until the next call.
    const std::vector<std::uint8_t>& Filter(const std::uint8_t* chunk, std::size_t count);
    // Forgets a line in progress, held bytes included (a port opened anew starts at a line start).
    void Reset() {
        keepingLine_ = false;
        skippingRest_ = false;
        skipped_ = 0;
        restLast_ = 0;
        lineEndRest_ = LineEndRest::None;
        held_.clear();
    }
    // Forgets a line in progress and starts in the middle of one: a port opened while the scale
    // was printing. What comes before the first line end is left out.
    void StartInLine() {
        Reset();
        skippingRest_ = true;
    }
    bool holding() const { return !held_.empty(); }
    // The bytes held back, to be typed when the filter is switched off; the filter starts afresh.
    std::vector<std::uint8_t> TakeHeld();

  private:
    // What may still belong to the line that the last chunk ended: the LF of its CR LF, the
    // checksum after a Toledo frame's CR, or either after the CR of a rest left out.
    enum class LineEndRest { None, LineFeed, CheckByte, Rest };

    std::size_t SkipRest(const std::uint8_t* bytes, std::size_t count);
    std::size_t TakeLineEndRest(const std::uint8_t* chunk, std::size_t count);
    std::size_t PassLine(const std::uint8_t* bytes, std::size_t count);
    std::size_t HoldLine(const std::uint8_t* bytes, std::size_t count);
    // Types the held line when it is no unsettled reading, and forgets it.
    void SettleHeldLine(const std::optional<ScaleReading>& reading);
    // Types the held bytes and forgets them.
    void TypeHeld();

    std::vector<std::uint8_t> kept_;
    std::vector<std::uint8_t> held_;  // the start of a line whose fate is not known yet
    bool keepingLine_ = false;        // the line in progress is typed as it comes
    bool skippingRest_ = false;       // the rest of a line whose start went by is left out
    std::size_t skipped_ = 0;         // of that rest so far
    std::uint8_t restLast_ = 0;       // its last byte
    bool restMayBeFrame_ = false;     // its CR may be followed by a checksum
    bool lineTyped_ = false;          // the fate of the line that ended last
    LineEndRest lineEndRest_ = LineEndRest::None;
};

}  // namespace vantrel
