// A HID scale's device as the reader uses it, one per platform (hidraw, the Windows HID API).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "HidReadResult.h"

namespace vantrel {

class HidScaleDevice {
  public:
    virtual ~HidScaleDevice() = default;
    // `name` is how messages call the device. False with OpenFailure() set, which names the
    // device and the fix.
    virtual bool Open(const std::string& path, const std::string& name) = 0;
    // Blocks until a report arrives (report ID first), Wake() is called or the device fails.
    virtual HidReadResult Read(std::uint8_t* buffer, std::size_t capacity) = 0;
    // Wakes a Read in progress and every later one; callable from any thread.
    virtual void Wake() = 0;
    // Sends an output report (report ID first) to the open device; false when it is not taken.
    // Callable from any thread while a Read waits.
    virtual bool WriteReport(const std::uint8_t* report, std::size_t size) = 0;
    virtual void Close() = 0;
    virtual const std::string& OpenFailure() const = 0;
    // The system's words for the error of a failed Read.
    virtual std::string ErrorText(std::uint32_t errorCode) const = 0;
};

}  // namespace vantrel
