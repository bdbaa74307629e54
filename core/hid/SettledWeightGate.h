// Picks, from a scale that reports all the time, the readings worth typing: each parcel once.
#pragma once

#include <string>

#include "readings/ScaleReading.h"

namespace vantrel {

// A reading is typed when the weight settles on a new value after motion or after the scale
// was emptied: a stable, non-zero weight that differs from the last one typed. A parcel left on
// the scale, or nudged and settling back on its weight, is not typed again; taken off (zero or
// under zero) and put back, it is a new parcel. The first report after an opening may be what
// the scale held before, so it is passed over.
class SettledWeightGate {
  public:
    // A device opened (or opened again): its first report is not trusted, and what happened
    // while it was closed is not known. What was typed stays remembered, so a scale plugged in
    // again with the same parcel on it types nothing.
    void Opened() {
        skipNext_ = true;
        armed_ = true;
    }
    // True when `reading` is to be typed.
    bool Admit(const ScaleReading& reading);

  private:
    static std::string WeightOf(const ScaleReading& reading);

    bool skipNext_ = true;
    bool armed_ = true;  // motion or an empty scale since the last typed weight
    std::string typed_;  // the last typed weight and unit; empty once the scale was emptied
};

}  // namespace vantrel
