// What a terminal's settings say about its line: rate, framing and how errors are delivered.
#pragma once

#include <cstdint>

#include "serial/LineSettings.h"

namespace vantrel {

struct TerminalLine {
    std::uint32_t baudRate = 0;  // the input rate
    LineSettings line;           // framing and flow control; modem lines are not in the settings
    bool checksParity = false;   // INPCK
    bool ignoresErrors = false;  // IGNPAR: bytes with errors are dropped
    bool marksErrors = false;    // PARMRK: 0xFF 0x00 before a byte with an error
    bool ignoresBreak = false;   // IGNBRK
};

// The settings of the terminal open as `fd` (any rate, also those without a B constant); false
// when they cannot be read, with errno set. A pseudo-terminal forces CS8 and clears PARENB
// whatever was set, so ISTRIP also counts as 7 data bits and INPCK as parity (PARODD and CMSPAR
// then say which), as the program sets them.
bool ReadTerminalLine(int fd, TerminalLine& terminal);

}  // namespace vantrel
