// The reader of each print format; ParseScaleReading tries them in turn.
#pragma once

#include <optional>
#include <string_view>

#include "ScaleReading.h"

namespace vantrel::printout {

// Each takes the line without its line ends (Toledo: with its CR and checksum) and answers
// nothing when the line is not of its format.
std::optional<ScaleReading> ParseAandD(std::string_view line);
std::optional<ScaleReading> ParseMtSics(std::string_view line);
std::optional<ScaleReading> ParseSartorius(std::string_view line);
std::optional<ScaleReading> ParseOhaus(std::string_view line);
std::optional<ScaleReading> ParseToledo(std::string_view line);
std::optional<ScaleReading> ParseSma(std::string_view line);

}  // namespace vantrel::printout
