// Told of every reading the way of a reading reads, beside the typing (the family tracker).
#pragma once

#include "ScaleReading.h"

namespace vantrel {

// Called on the reader thread, inside the way: it must return at once and type nothing.
class ReadingWatcher {
  public:
    virtual ~ReadingWatcher() = default;
    // Every line that reads as a reading, moving and left-out ones too, and every whole reading.
    virtual void OnReading(const ScaleReading& reading) = 0;
};

}  // namespace vantrel
