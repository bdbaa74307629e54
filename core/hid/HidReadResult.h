// What one read of a HID scale gave, on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel {

struct HidReadResult {
    enum Kind { Report, Woken, Failed };
    Kind kind = Woken;
    std::size_t size = 0;         // bytes of the report, report ID first, for Report
    std::uint32_t errorCode = 0;  // the OS error code (errno, GetLastError), for Failed
};

}  // namespace vantrel
