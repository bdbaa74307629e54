// Owns one opened serial device: open exclusively, configure the line, close.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "SerialDevice.h"
#include "SerialPlatform.h"

namespace vantrel {

class CSerialPort {
  public:
    // Every opening takes a new device from `platform`.
    explicit CSerialPort(SerialPlatform& platform);
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Closes an open port first. A device that does not open leaves the port closed and raises
    // nothing. A line that cannot be configured is released before CSerialException leaves.
    void Open(int portNumber, std::uint32_t baudRate, bool overlapped,
              const LineSettings& line = {});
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
    SerialPlatform& platform_;
};

}  // namespace vantrel
