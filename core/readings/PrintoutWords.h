// The words printouts put around a value: status words, gross/net/tare words, units, marks.
#pragma once

#include <optional>
#include <string_view>

#include "ScaleReading.h"

namespace vantrel::printout {

// How much a status says against using the weight: when marks disagree the gravest decides.
int Gravity(ReadingStatus status);
// "ST", "US", "OL", ... in any case.
std::optional<ReadingStatus> StatusWord(std::string_view word);
// "G", "GS", "NET", "Net", "TR", ...; single letters in capitals only ("g" is a unit).
std::optional<WeightKind> KindWord(std::string_view word);
// "g", "kg", "LB", "GN", "%", ...
bool IsUnitWord(std::string_view word);
// A mark after the value or the unit: a status letter ("S", "U", "E", "M", "O"), a zero or
// range mark ("CZ", "OC", "BZ"), or a status word.
std::optional<ReadingStatus> MarkWord(std::string_view word);

}  // namespace vantrel::printout
