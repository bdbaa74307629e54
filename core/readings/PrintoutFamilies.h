// The reader of each print format; ParseScaleReading tries them in turn, the exact layouts first.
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
// These take the frame whole, from its STX to its ETX or CR.
std::optional<ScaleReading> ParseRinstrum(std::string_view frame);
std::optional<ScaleReading> ParseToledoPos(std::string_view frame);
// These take the line with its line ends: the status line ends in CR and ETX.
std::optional<ScaleReading> ParseNci(std::string_view line);
std::optional<ReadingStatus> ParseNciStatus(std::string_view line);
// Any layout of the shapes printouts share; the last to try.
std::optional<ScaleReading> ParseByShape(std::string_view line);

}  // namespace vantrel::printout
