// What the settings window says of the user's own format: a fault in words, and what a line reads
// as.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Strings.h"
#include "readings/OwnFormat.h"

namespace vantrel {

// The text of `id` in the UI language in force.
using TextOf = std::function<std::string(TextId)>;

// "Unknown field (...): {weight}"; empty when there is no fault.
std::string OwnFormatFaultText(const OwnFormatError& error, const TextOf& text);

// "own, stable, 12.50 kg"; "A&D, moving, -0.02 g"; "no reading" in the user's language.
std::string ReadsAsText(const std::optional<ScaleReading>& reading, const TextOf& text);

// What the pattern's field says under it: the hint when the pattern is empty or reads, its
// fault otherwise.
struct OwnFormatCheck {
    bool reads = true;
    std::string said;
};
OwnFormatCheck CheckOwnFormat(const std::string& pattern, const TextOf& text);

// What the settings window tells when its OK meets a pattern at fault: what is at fault, the
// pattern and its fault, one to a line; empty when the pattern is empty or reads.
std::string OwnFormatRefusal(const std::string& pattern, const TextOf& text);

// A received line as the view shows it (escaped) and what it reads as.
struct LineReadsAs {
    std::string line;
    std::string readsAs;
};
// The lines read under `pattern`; a pattern at fault reads nothing, so the lines show as the
// program reads them without it. With no line, one row that says none came yet.
std::vector<LineReadsAs> LinesReadUnder(const std::vector<std::string>& lines,
                                        const std::string& pattern, const TextOf& text);

}  // namespace vantrel
