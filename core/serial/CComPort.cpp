// CComPort: open, set up and start the reader; close with the bounded handshake.
#include "CComPort.h"

#include <system_error>

#include "CReadComThread.h"
#include "CSerialException.h"

namespace vantrel {

CComPort::CComPort(SerialPlatform& platform) : platform_(platform) {}

CComPort::~CComPort() {
    Close();
}

int CComPort::Open(int number, std::uint32_t baudRate) {
    auto port = std::make_unique<CSerialPort>(platform_);
    port->Open(number, baudRate, true);
    if (!port->IsOpen()) {
        openFailure = port->openFailure;
        return 0;
    }
    openFailure.clear();
    auto newReader = std::make_shared<CReadComThread>(this, port->handle);
    try {
        port->handle->PrepareReceive();
        newReader->Start();
    } catch (const std::system_error& e) {
        const std::string name = port->handle->PortName();
        port->Close();
        const auto code = static_cast<std::uint32_t>(e.code().value());
        ThrowSerialException(code, "Starting the reader of " + name, platform_.ErrorText(code));
    } catch (...) {
        port->Close();  // no half-open port
        throw;
    }
    portNumber = number;
    serialPort = std::move(port);
    reader = std::move(newReader);
    return 1;
}

void CComPort::Close() {
    if (!IsOpen()) return;
    if (reader != nullptr) reader->StopReader();
    serialPort->Close();
    reader.reset();
    serialPort.reset();
}

}  // namespace vantrel
