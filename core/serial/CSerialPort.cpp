// CSerialPort: open exclusively, configure the line, or leave nothing held.
#include "CSerialPort.h"

#include "CSerialException.h"

namespace vantrel {

CSerialPort::CSerialPort(SerialPlatform& platform) : platform_(platform) {}

CSerialPort::~CSerialPort() {
    Close();
}

void CSerialPort::Open(int number, std::uint32_t baudRate, bool useOverlapped,
                       const LineSettings& line) {
    Close();
    std::shared_ptr<SerialDevice> device = platform_.MakeDevice();
    if (!device->Open(number)) {
        openFailure = device->OpenFailure();
        return;
    }
    openFailure.clear();
    try {
        device->Configure(baudRate, line);
    } catch (const CSerialException&) {
        // No half-open port: the next Open must find the device free.
        device->Close();
        throw;
    }
    handle = std::move(device);
    overlapped = useOverlapped;
    portNumber = number;
}

void CSerialPort::Close() {
    if (handle == nullptr) return;
    handle->Close();
    handle.reset();
    overlapped = false;
}

}  // namespace vantrel
