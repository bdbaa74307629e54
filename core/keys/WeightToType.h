// Which readings carry a weight to type: a reading that says why there is none types nothing.
#pragma once

#include "readings/ScaleReading.h"

namespace vantrel {

// Only a stable or a moving reading is a weight. An overload, underload or error line says why
// there is none, whatever digits it carries (a Toledo frame whose checksum is wrong among them):
// typing its template would leave an empty cell between two readings.
inline bool IsWeightToType(const ScaleReading& reading) {
    return reading.HasValue() && (reading.IsStable() || reading.status == ReadingStatus::Moving ||
                                  reading.status == ReadingStatus::Unsaid);
}

}  // namespace vantrel
