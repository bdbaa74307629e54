// Gathers the lines of a scale's output across chunks and reads each one that ends.
#pragma once

#include <cstdint>
#include <string>

#include "output/LineAssembler.h"
#include "readings/ScaleReading.h"

namespace vantrel::monitor {

// "A&D stable gross 12.34 kg", "MT-SICS error ES": the reading in a few words.
std::string DescribeReading(const ScaleReading& reading);

class LineReadings {
  public:
    // The readings of the lines that end in this chunk, each described, joined by "; "; lines of
    // no known format are left out.
    std::string Feed(const std::uint8_t* bytes, std::uint32_t count);

  private:
    LineAssembler lines_;
};

}  // namespace vantrel::monitor
