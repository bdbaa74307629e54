// Owns one opened serial device: open exclusively, configure the line, close.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "SerialDevice.h"

namespace vantrel {

using SerialDeviceFactory = std::function<std::shared_ptr<SerialDevice>()>;

class CSerialPort {
  public:
    explicit CSerialPort(SerialDeviceFactory factory = MakeSerialDevice);
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Closes an open port first. A device that does not open leaves the port closed and raises
    // nothing. A line that cannot be configured is released before CSerialException leaves.
    void Open(int portNumber, std::uint32_t baudRate, bool overlapped);
    void Close();
    bool IsOpen() const { return handle != nullptr; }

    // The open device; null while closed. Shared with the reader that reads it.
    std::shared_ptr<SerialDevice> handle;
    bool overlapped = false;
    int portNumber = 0;
    // Why the last Open found no device to open ("Opening COM5 (/dev/ttyS4): ..."); empty after
    // a successful one.
    std::string openFailure;

  private:
    SerialDeviceFactory factory_;
};

}  // namespace vantrel
