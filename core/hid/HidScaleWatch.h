// What a HID scale's reader is told to do; every call comes on the reader's thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "readings/ScaleReading.h"

namespace vantrel {

struct HidScaleWatch {
    // Where the scale is now (it may come back on another socket); none while it is unplugged.
    std::function<std::optional<std::string>()> find;
    // A reading to be typed.
    std::function<void(const ScaleReading&)> onReading;
    // The scale was lost (a Read failed; the system's words for why), or is back.
    std::function<void(const std::string& reason)> onLost;
    std::function<void()> onBack;
};

}  // namespace vantrel
