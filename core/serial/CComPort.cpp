// CComPort: open, set up and start the reader; close with the bounded handshake.
#include "CComPort.h"

#include <system_error>

#include "CReadComThread.h"
#include "CSerialException.h"
#include "CWriteComThread.h"

namespace vantrel {

// Ties one device to a reader and a writer thread and keeps the settings that outlive an opening.
// Open builds all three in locals and moves them into the members only once both threads run, so a
// failed opening leaves the port closed. Close ends the threads before the device, reader first.
// The request and the chunk setting are stored here and also passed on to an opening in progress.
CComPort::CComPort(SerialPlatform& platform) : platform_(platform) {}

CComPort::~CComPort() {
    Close();
}

int CComPort::Open(int number, std::uint32_t baudRate) {
    auto port = std::make_unique<CSerialPort>(platform_);
    port->Open(number, baudRate, true, line_);
    if (!port->IsOpen()) {
        openFailure = port->openFailure;
        return 0;
    }
    openFailure.clear();
    auto newReader = std::make_shared<CReadComThread>(this, port->handle);
    auto newWriter = std::make_shared<CWriteComThread>(this, port->handle);
    // Cleared before either thread starts, so an early failure can still claim this opening's one
    // report.
    errorReported_ = false;
    try {
        port->handle->SetChunkAtLineEnd(chunkAtLineEnd_);
        port->handle->PrepareReceive();
        // Set before the writer starts, so its first pass already finds the first timed request
        // due.
        newWriter->SetSchedule(request_, requestIntervalMs_);
        newWriter->Start();
        newReader->Start();
    } catch (const std::system_error& e) {
        // Taken now because port->Close drops the handle the name comes from.
        const std::string name = port->handle->PortName();
        // Wakes the device first so that a write in progress returns and Stop need not wait out
        // its limit. The reader needs no stop: it starts last, so a throw means it never ran.
        port->handle->Wake();
        newWriter->Stop();
        port->Close();
        const auto code = static_cast<std::uint32_t>(e.code().value());
        ThrowSerialException(code, "Starting the reader of " + name, platform_.ErrorText(code));
    } catch (...) {
        port->handle->Wake();
        newWriter->Stop();
        port->Close();  // no half-open port
        throw;
    }
    portNumber = number;
    serialPort = std::move(port);
    reader = std::move(newReader);
    writer = std::move(newWriter);
    return 1;
}

void CComPort::Close() {
    if (!IsOpen()) return;
    // The reader's handshake wakes the device first, which also ends a write in progress.
    if (reader != nullptr) reader->StopReader();
    if (writer != nullptr) writer->Stop();
    serialPort->Close();
    reader.reset();
    writer.reset();
    serialPort.reset();
}

std::uint64_t CComPort::LineErrors() const {
    return IsOpen() && serialPort->handle != nullptr ? serialPort->handle->LineErrors() : 0;
}

void CComPort::SetRequest(std::string request, std::uint32_t intervalMs) {
    request_ = std::move(request);
    requestIntervalMs_ = intervalMs;
    // While closed there is no writer, and the stored values reach the next one in Open.
    if (writer != nullptr) writer->SetSchedule(request_, requestIntervalMs_);
}

void CComPort::AskNow() {
    if (writer != nullptr && IsOpen()) writer->AskNow();
}

bool CComPort::SendCommand(std::string bytes) {
    if (writer == nullptr || !IsOpen()) return false;
    writer->Send(std::move(bytes));
    return true;
}

void CComPort::SetChunkAtLineEnd(bool on) {
    chunkAtLineEnd_ = on;
    if (serialPort != nullptr && serialPort->handle != nullptr) {
        serialPort->handle->SetChunkAtLineEnd(on);
    }
}

}  // namespace vantrel
