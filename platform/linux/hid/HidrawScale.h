// One opening of a HID scale's hidraw node: its identity, and its reports one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hid/HidScaleDevice.h"

namespace vantrel {

class HidrawScale : public HidScaleDevice {
  public:
    HidrawScale();
    ~HidrawScale() override;
    HidrawScale(const HidrawScale&) = delete;
    HidrawScale& operator=(const HidrawScale&) = delete;

    // Opens `path` and makes sure its report descriptor names a Scales collection. A regular
    // file that answers the hidraw ioctls is accepted as well as the character device (a test
    // serves one). `name` is how messages call the device ("DYMO M10 Scale (0922:8009)"); empty
    // for a name from the vendor and product the device reports. False with OpenFailure() set.
    bool Open(const std::string& path, const std::string& name = "") override;
    // Blocks until a report arrives, Wake() is called or the device fails (unplugged).
    HidReadResult Read(std::uint8_t* buffer, std::size_t capacity) override;
    // Wakes a Read in progress and every later one; callable from any thread.
    void Wake() override;
    // write() of the report to the node; the kernel sends it as an output report.
    bool WriteReport(const std::uint8_t* report, std::size_t size) override;
    void Close() override;

    // What went wrong and how to put it right: names the device and the fix.
    const std::string& OpenFailure() const override { return openFailure_; }
    // The device for messages, once open.
    const std::string& Name() const { return name_; }
    std::uint16_t Vendor() const { return vendor_; }
    std::uint16_t Product() const { return product_; }
    // "the HID scale NAME is gone (unplugged?): TEXT" for a failed Read.
    std::string ReadFailure(std::uint32_t errorCode) const;
    std::string ErrorText(std::uint32_t errorCode) const override;

  private:
    bool Fail(std::string message);
    bool ReadIdentity(const std::string& path, const std::string& name);

    int fd_ = -1;
    int wake_ = -1;  // an eventfd
    std::string name_;
    std::string openFailure_;
    std::uint16_t vendor_ = 0;
    std::uint16_t product_ = 0;
};

}  // namespace vantrel
