// The receiving serial port: one reader thread that hands every chunk to the owner's callback.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "CSerialPort.h"
#include "CommandTarget.h"

namespace vantrel {

class CSerialException;
class CReadComThread;
class CWriteComThread;

// Called on the reader thread, once per chunk, never overlapping; `bytes` is a private copy of
// exactly `count` (>= 1) bytes, freed when the call returns.
using DataReceivedCallback = void (*)(void* owner, const std::uint8_t* bytes, std::uint32_t count);
// Called on the reader or the writer thread, at most once per opening, when the device fails
// while open (unplugged, read or write error). That thread has ended; the owner should Close the
// port.
using ReaderErrorCallback = void (*)(void* owner, const CSerialException& error);

class CComPort : public CommandTarget {
  public:
    static constexpr std::uint32_t kReadSize = 2048;

    // `platform` makes the devices, names OS errors and sets the reader's priority.
    explicit CComPort(SerialPlatform& platform);
    ~CComPort() override;
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    // 1 when the port is open and its reader runs; 0 when the device does not open.
    // Raises CSerialException when the port cannot be set up; nothing is held then.
    int Open(int portNumber, std::uint32_t baudRate);
    // The line settings of the next openings (an open port keeps the ones it was opened with).
    // Kept across closes. UI thread.
    void SetLineSettings(const LineSettings& line) { line_ = line; }
    const LineSettings& lineSettings() const { return line_; }
    // Bytes received with a parity or framing error since the port was opened; 0 while closed.
    std::uint64_t LineErrors() const;
    // Stops the reader within its bounded wait, then closes the device. Raises nothing.
    void Close();
    bool IsOpen() const { return serialPort != nullptr && serialPort->IsOpen(); }
    SerialPlatform& platform() const { return platform_; }

    // What asks the scale for a reading, and how often (0: only on AskNow); empty: nothing.
    // Kept across closes; takes effect at once on an open port. UI thread.
    void SetRequest(std::string request, std::uint32_t intervalMs);
    // Sends the request once, from the writer thread; nothing while closed. Never blocks.
    void AskNow();
    // Zero, tare, print: goes out from the writer thread, after a write in progress.
    bool SendCommand(std::string bytes) override;
    // A chunk also ends at CR or LF. Kept across closes; takes effect at once. UI thread.
    void SetChunkAtLineEnd(bool on);

    // True for the first caller per opening: the reader and the writer report one failure only.
    bool ClaimErrorReport() { return !errorReported_.exchange(true); }

    // Set by the owner before Open, `owner` first, since the reader may call them at once;
    // kept across closes.
    std::atomic<void*> owner{nullptr};
    std::atomic<DataReceivedCallback> onData{nullptr};
    std::atomic<ReaderErrorCallback> onError{nullptr};
    int portNumber = 0;
    // Why the last Open returned 0, for the user.
    std::string openFailure;

  private:
    SerialPlatform& platform_;
    std::unique_ptr<CSerialPort> serialPort;
    std::shared_ptr<CReadComThread> reader;
    std::shared_ptr<CWriteComThread> writer;
    std::string request_;
    LineSettings line_;
    std::uint32_t requestIntervalMs_ = 0;
    bool chunkAtLineEnd_ = false;
    std::atomic<bool> errorReported_{false};
};

}  // namespace vantrel
