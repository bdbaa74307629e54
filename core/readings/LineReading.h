// A line as received and what the parser read in it: the one reading of it the way passes on.
#pragma once

#include <optional>
#include <string>

#include "ScaleReading.h"

namespace vantrel {

struct LineReading {
    std::string line;                     // with its line ends, as received
    std::optional<ScaleReading> reading;  // none: the line is no reading (text)
};

}  // namespace vantrel
