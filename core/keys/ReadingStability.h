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

// Drops the lines of the known formats that are moving or overloaded from a run of chunks; every
// other byte passes in order. A line cut by a chunk end keeps the fate of its first part.
class StableLineFilter {
  public:
    StableLineFilter() { kept_.reserve(2048); }

    // The bytes of `chunk` to type; valid until the next call.
    const std::vector<std::uint8_t>& Filter(const std::uint8_t* chunk, std::size_t count);
    // Forgets a line in progress (a port opened anew starts at a line start).
    void Reset() { state_ = State::LineStart; }

  private:
    enum class State { LineStart, KeepingLine, DroppingLine };
    std::vector<std::uint8_t> kept_;
    State state_ = State::LineStart;
};

}  // namespace vantrel
