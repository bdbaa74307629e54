// The line formats real scales print, one reading at a time, line ends included.
#pragma once

#include <string>
#include <vector>

namespace vantrel::scalesim {

struct Reading {
    double weight = 0;  // in the format's unit (g or kg)
    double tare = 0;    // only the Toledo frame carries it
    bool stable = true;
};

// Format names accepted by FormatReading: "and", "and-gs", "sics", "sbi", "ohaus", "toledo".
const std::vector<std::string>& FormatNames();

// The bytes a scale of that kind sends for one reading; empty for an unknown format name.
std::string FormatReading(const std::string& format, const Reading& reading);

// The Toledo continuous frame's checksum: the two's complement of the 7-bit sum of the bytes.
unsigned char ToledoChecksum(const std::string& bytesBeforeChecksum);

}  // namespace vantrel::scalesim
