// What the settings window says of the user's own format: a fault in words, and what a line reads
// as.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Strings.h"
#include "readings/OwnFormat.h"

namespace vantrel {

// The text of `id` in the UI language in force.
using TextOf = std::function<std::string(TextId)>;

// "Unknown field (...): {weight}"; empty when there is no fault.
std::string OwnFormatFaultText(const OwnFormatError& error, const TextOf& text);

// "own, stable, 12.50 kg"; "A&D, moving, -0.02 g"; "no reading" in the user's language.
std::string ReadsAsText(const std::optional<ScaleReading>& reading, const TextOf& text);

}  // namespace vantrel
