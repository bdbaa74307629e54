// What a scale's own format says about a line: stable, still moving, overloaded, or unknown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

enum class Stability { Unknown, Stable, Unstable, Overload };

// One line, with or without its CR/LF. Known formats:
//   A&D          "ST,+00123.45  g" stable (also "QT," counts), "US," moving, "OL," overload
//   MT-SICS      "S S     123.45 g" stable, "S D ..." moving, "S +" / "S -" out of range
//   Sartorius    "+    123.45 g  " stable; the same without a unit while moving (16- and
//                22-character forms, the latter with its identifier in front)
//   Ohaus        "     123.4 g" stable, a '?' after the unit while moving
Stability ClassifyReading(std::string_view line);

// True while `lineStart`, the beginning of a line whose end has not come yet, may still turn out
// to be a moving or overloaded line of a known format.
bool MayBecomeUnstableLine(std::string_view lineStart);

// Drops the lines of the known formats that are moving or overloaded from a run of chunks; every
// other byte passes in order. A line cut by a chunk end is held back while its start could still
// become such a line, so its fate never depends on where the chunks were cut; a line is typed at
// the latest with the chunk that brings its end.
class StableLineFilter {
  public:
    // Longer than any line of a known format: a start this long is typed without waiting more.
    static constexpr std::size_t kLongestHeldLine = 128;

    StableLineFilter() {
        kept_.reserve(2048 + kLongestHeldLine);
        held_.reserve(kLongestHeldLine + 2048);
    }

    // The bytes of `chunk` to type; valid until the next call.
    const std::vector<std::uint8_t>& Filter(const std::uint8_t* chunk, std::size_t count);
    // Forgets a line in progress, held bytes included (a port opened anew starts at a line start).
    void Reset() {
        keepingLine_ = false;
        lineEndHalf_ = HalfLineEnd::None;
        held_.clear();
    }
    bool holding() const { return !held_.empty(); }
    // The bytes held back, to be typed when the filter is switched off; the filter starts afresh.
    std::vector<std::uint8_t> TakeHeld();

  private:
    void Hold(const std::uint8_t* bytes, std::size_t count, bool complete);
    void TypeHeld();
    std::vector<std::uint8_t> kept_;
    std::vector<std::uint8_t> held_;  // the start of a line whose fate is not known yet
    enum class HalfLineEnd { None, OfATypedLine, OfADroppedLine };
    bool keepingLine_ = false;  // the line in progress is typed as it comes
    bool lineTyped_ = false;    // the fate of the line that ended last
    // The last chunk ended with a CR: an LF at the start of the next one belongs to that line.
    HalfLineEnd lineEndHalf_ = HalfLineEnd::None;
};

}  // namespace vantrel
