// The log beside the way of a reading: a row for each reading, never in the way of typing.
#pragma once

#include <span>
#include <string>

#include "KeystrokeOwner.h"
#include "output/ReadingOutput.h"
#include "readings/LineReading.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// The local time for the reading's row and the template's time fields; none without a clock.
LocalTime NowOf(const ReadingOutput& output);

// Under "stable readings only" only a stable reading has a row; otherwise every reading has.
bool Logged(const KeystrokeOwner& owner, const ScaleReading& reading);

// One row: the reading, what was typed of it, the line it was read from. Nothing without a log.
void LogReading(const KeystrokeOwner& owner, const ReadingOutput& output, LocalTime time,
                const ScaleReading& reading, std::string typed, const std::string& line);

// Rows for the readings of `lines`, the lines a chunk typed as sent completed; `typed`, the
// chunk's typed text, goes on the first of them.
void LogLinesAsSent(const KeystrokeOwner& owner, const ReadingOutput& output,
                    std::span<const LineReading> lines, std::string typed);

}  // namespace vantrel
