// The Windows HID scale as the core's reader uses it: paths in UTF-8, reads of the device's size.
#pragma once

#include "SystemErrorText.h"
#include "Win32HidScale.h"
#include "hid/HidScaleDevice.h"

namespace vantrel {

class Win32HidScaleDevice : public HidScaleDevice {
  public:
    bool Open(const std::string& path, const std::string& name) override;
    HidReadResult Read(std::uint8_t* buffer, std::size_t capacity) override {
        return scale_.Read(buffer, capacity);
    }
    void Wake() override { scale_.Wake(); }
    bool WriteReport(const std::uint8_t* report, std::size_t size) override {
        return scale_.WriteReport(report, size);
    }
    void Close() override { scale_.Close(); }
    const std::string& OpenFailure() const override { return scale_.OpenFailure(); }
    std::string ErrorText(std::uint32_t errorCode) const override {
        return SystemErrorText(errorCode);
    }

  private:
    Win32HidScale scale_;
};

}  // namespace vantrel
