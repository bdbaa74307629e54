// Lets through only the lines that read as stable readings; every other line is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "readings/LineReadings.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// Types a line only when it reads as a stable reading (ParseScaleReading). A line that reads as
// moving, out of range or an error is left out, and so is a blank line and a line that cannot
// be judged: text, a format no reader knows, a weight that does not say whether it settled. Each
// line is held until its end (CR, LF, ETX) and judged whole, so its fate never depends on where the
// chunks were cut; a weight line that a status line may still settle (NCI) waits for the next line.
class StableLineFilter {
  public:
    StableLineFilter() {
        kept_.reserve(2048 + kLongestReadingLine);
        held_.reserve(2 * kLongestReadingLine);
    }

    // The bytes of `chunk` to type; valid until the next call.
    const std::vector<std::uint8_t>& Filter(const std::uint8_t* chunk, std::size_t count);
    // The lines the last Filter judged, each with its reading, so that nobody behind the filter
    // reads them again; valid until the next call. A weight line that waited for its status line
    // comes when that line (or another) decided its fate, with the status it got; a blank line,
    // a stable status line and a line left out unread (a rest, an overlong line) do not.
    std::span<const LineReading> Judged() const { return judged_.All(); }
    // Forgets a line in progress, held bytes included (a port opened anew starts at a line start).
    void Reset();
    // Forgets a line in progress and starts in the middle of one: a port opened while the scale
    // was printing. What comes before the first line end is left out.
    void StartInLine() {
        Reset();
        skippingRest_ = true;
    }
    bool holding() const { return !held_.empty() || !awaiting_.empty(); }
    // The bytes held back, to be typed when the filter is switched off; the filter starts afresh.
    std::vector<std::uint8_t> TakeHeld();
    // The first line left out because it could not be judged, once in the filter's life, as
    // received; empty otherwise. The user is told about it.
    std::string TakeLineNotJudged();

  private:
    // What may still belong to the line that the last chunk ended: the LF or ETX after its CR,
    // the checksum after a Toledo frame's CR (the frame waits for it), or either after the CR of
    // a rest left out.
    enum class LineEndRest { None, AfterCr, CheckByte, Rest };
    // What became of the line that ended last.
    enum class Fate { Typed, LeftOut, Awaiting };

    std::size_t SkipRest(const std::uint8_t* bytes, std::size_t count);
    std::size_t TakeLineEndRest(const std::uint8_t* chunk, std::size_t count);
    std::size_t TakeLine(const std::uint8_t* bytes, std::size_t count);
    std::size_t SkipOverlongLine(const std::uint8_t* bytes, std::size_t count);
    // Judges the whole line in `held_`, a Toledo frame with its checksum when it has one, whose
    // reading is `reading`.
    Fate Judge(const std::optional<ScaleReading>& reading);
    void JudgeAfterWeight(ReadingStatus status);
    // The weight waiting for its status line is left out: no status line came.
    void LeaveOutAwaiting();
    void NoteNotJudged(const std::vector<std::uint8_t>& line);
    void Type(const std::vector<std::uint8_t>& bytes);

    std::vector<std::uint8_t> kept_;
    std::vector<std::uint8_t> held_;               // the line whose end has not come yet
    std::vector<std::uint8_t> awaiting_;           // a weight line waiting for its status line
    std::optional<ScaleReading> awaitingReading_;  // its reading
    LineReadings judged_;
    bool skipping_ = false;        // the rest of an overlong line is left out
    bool skippingRest_ = false;    // the rest of a line whose start went by is left out
    std::size_t skipped_ = 0;      // of that rest so far
    std::uint8_t restLast_ = 0;    // its last byte
    bool restMayBeFrame_ = false;  // its CR may be followed by a checksum
    Fate lastFate_ = Fate::Typed;
    LineEndRest lineEndRest_ = LineEndRest::None;
    bool told_ = false;
    std::string notJudged_;
};

}  // namespace vantrel
