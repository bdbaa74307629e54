// One opening of a HID scale on Windows: its reports one by one through overlapped reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Win32Api.h"
#include "hid/HidReadResult.h"

namespace vantrel {

class Win32HidScale {
  public:
    Win32HidScale();
    ~Win32HidScale();
    Win32HidScale(const Win32HidScale&) = delete;
    Win32HidScale& operator=(const Win32HidScale&) = delete;

    // Opens the interface `path` for reading and makes sure its top collection is Scales.
    // `name` is how messages call the device. False with OpenFailure() set.
    bool Open(const std::wstring& path, const std::string& name);
    // Blocks until a report arrives, Wake() is called or the device fails (unplugged).
    // `capacity` should hold InputReportLength() bytes; a longer report is cut.
    HidReadResult Read(std::uint8_t* buffer, std::size_t capacity);
    // Wakes a Read in progress and every later one; callable from any thread.
    void Wake();
    // Sends `report` (report ID first) padded to the device's output report length through
    // the control pipe; false when the device has no output report or does not take it.
    bool WriteReport(const std::uint8_t* report, std::size_t size);
    void Close();

    const std::string& OpenFailure() const { return openFailure_; }
    // Report ID included, as the device's capabilities give it.
    std::size_t InputReportLength() const { return report_.size(); }

  private:
    bool Fail(const std::string& what);
    HidReadResult FinishRead(std::uint8_t* buffer, std::size_t capacity);

    HANDLE device_ = INVALID_HANDLE_VALUE;
    HANDLE readDone_ = nullptr;  // the overlapped read's event
    HANDLE wake_ = nullptr;      // manual reset: stays set once woken
    OVERLAPPED overlapped_{};
    std::vector<std::uint8_t> report_;  // the read's own buffer, alive while it is pending
    std::size_t outputLength_ = 0;      // report ID included; 0 for none
    std::string name_;
    std::string openFailure_;
};

}  // namespace vantrel
