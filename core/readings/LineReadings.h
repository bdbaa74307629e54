// The lines a chunk ended, each with its reading, kept in buffers reused from chunk to chunk.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "LineReading.h"

namespace vantrel {

// The reading path makes no allocation a line once the buffers have grown to the longest lines.
class LineReadings {
  public:
    void Clear() { count_ = 0; }
    void Add(std::string_view line, const std::optional<ScaleReading>& reading);
    // Parses `line` once and adds it.
    void Read(std::string_view line) { Add(line, ParseScaleReading(line)); }
    std::span<const LineReading> All() const { return {lines_.data(), count_}; }

  private:
    std::vector<LineReading> lines_;
    std::size_t count_ = 0;
};

// Tells `watcher` (null: nobody) of each of `lines` that is a reading.
class ReadingWatcher;
void TellReadings(ReadingWatcher* watcher, std::span<const LineReading> lines);

}  // namespace vantrel
