// A serial port on Win32: exclusive overlapped handle, 8N1 without flow control, chunked reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "Win32Api.h"
#include "serial/LineEnd.h"
#include "serial/SerialDevice.h"

namespace vantrel {

class Win32SerialDevice : public SerialDevice {
  public:
    Win32SerialDevice();
    ~Win32SerialDevice() override;
    Win32SerialDevice(const Win32SerialDevice&) = delete;
    Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

    bool Open(int portNumber) override;
    void Configure(std::uint32_t baudRate) override;
    void PrepareReceive() override;
    ReadResult ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) override;
    WriteResult Write(const std::uint8_t* bytes, std::uint32_t count) override;
    // A read here ends at 100 ms of silence already, so the rule splits what one read brought at
    // its first line end; the line itself still waits for the silence.
    void SetChunkAtLineEnd(bool on) override { chunkAtLineEnd_ = on; }
    void Wake() override;
    void Close() override;
    bool IsOpen() const override;
    std::string OpenFailure() const override { return openFailure_; }
    std::string PortName() const override;

    // "\\.\COMn": the name CreateFileW takes for port n, also past COM9.
    static std::wstring DevicePath(int portNumber);

  private:
    [[noreturn]] void Fail(const char* step) const;
    void FinishPendingRead();   // with mutex_ held
    void FinishPendingWrite();  // with mutex_ held
    ReadResult ReadOnce(std::uint8_t* buffer, std::uint32_t capacity);

    mutable std::mutex mutex_;  // guards handle_ and the pending read against Close
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    HANDLE closeEvent_ = nullptr;  // manual reset: once set, every later read is woken too
    HANDLE readEvent_ = nullptr;
    OVERLAPPED readOverlapped_{};
    bool readPending_ = false;
    HANDLE writeEvent_ = nullptr;
    OVERLAPPED writeOverlapped_{};
    bool writePending_ = false;
    std::atomic<bool> chunkAtLineEnd_{false};
    LineEndChunker chunker_;  // the reader's alone
    int portNumber_ = 0;
    std::string openFailure_;
};

}  // namespace vantrel
