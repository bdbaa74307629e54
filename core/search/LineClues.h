// What bytes heard on a line tell the search: a reading among them, and the framing of a 7-bit
// scale heard at 8N1.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "readings/ScaleReading.h"
#include "serial/LineSettings.h"

namespace vantrel {

struct HeardReading {
    ScaleReading reading;
    std::string line;  // as the bytes had it (bit 7 cleared when asked), line end included
    std::string raw;   // the same bytes as received
};

// The first whole line among `bytes` that reads as a reading: one with a value, or an overload
// or underload mark (an error answer, such as MT-SICS "ES" to another family's request, is no
// reading). A line that says no status and is of no known family counts only in the form of a
// scale that prints bare numbers: with its unit, or padded to five digits or more. With
// `skipFirst`, the bytes before the first line end are left out: a listen may begin in the middle
// of a line. With `sevenBits`, bit 7 of every byte is cleared first.
std::optional<HeardReading> FindReading(std::string_view bytes, bool skipFirst, bool sevenBits);

// The framing whose parity bit shows as bit 7 when a 7-bit scale is heard at 8N1 (start bit,
// 7 data bits and the parity bit fill the 8N1 frame; its stop bit is the scale's): bit 7 clear
// throughout is 8N1 (7S1 reads alike), even or odd parity gives 7E1 or 7O1, bit 7 always set
// 7M1 (7N2 reads alike). Nothing when bit 7 follows no parity.
std::optional<LineSettings> FramingFromBitSeven(std::string_view raw);

}  // namespace vantrel
