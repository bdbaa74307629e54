// A serial port on Win32: exclusive overlapped handle, the line as configured, chunked reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "Win32Api.h"
#include "serial/LineEnd.h"
#include "serial/ReceivedByteFilter.h"
#include "serial/SerialDevice.h"

namespace vantrel {

class Win32SerialDevice : public SerialDevice {
  public:
    Win32SerialDevice();
    ~Win32SerialDevice() override;
    Win32SerialDevice(const Win32SerialDevice&) = delete;
    Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

    bool Open(int portNumber) override;
    void Configure(std::uint32_t baudRate, const LineSettings& line) override;
    void PrepareReceive() override;
    ReadResult ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) override;
    WriteResult Write(const std::uint8_t* bytes, std::uint32_t count) override;
    // With the rule on, the chunk is put together here from reads of what has arrived: it ends
    // at the first line end, or after 100 ms without a byte as before.
    void SetChunkAtLineEnd(bool on) override { chunkAtLineEnd_ = on; }
    void Wake() override;
    void Close() override;
    bool IsOpen() const override;
    std::string OpenFailure() const override { return openFailure_; }
    std::uint64_t LineErrors() const override { return filter_.errors(); }
    std::string PortName() const override;

    // "\\.\COMn": the name CreateFileW takes for port n, also past COM9.
    static std::wstring DevicePath(int portNumber);

  private:
    [[noreturn]] void Fail(const char* step) const;
    void FinishPendingRead();   // with mutex_ held
    void FinishPendingWrite();  // with mutex_ held
    // One overlapped read. An empty completion (the time-out passed without a byte) returns
    // Data with count 0 when `emptyEnds`, and reads again otherwise.
    ReadResult ReadOnce(std::uint8_t* buffer, std::uint32_t capacity, bool emptyEnds);
    // The chunk under the line-end rule, built from reads that return at once.
    ReadResult ReadUpToLineEnd(std::uint8_t* buffer, std::uint32_t capacity);
    // `n` bytes read into `buffer` as the reader passes them on; with mutex_ held.
    ReadResult Delivered(std::uint8_t* buffer, DWORD n);
    // Counts a parity or framing error the driver flagged; with mutex_ held.
    void NoteLineErrors(DWORD errors);
    // The bytes the driver holds for reading; 0 when it cannot tell.
    std::uint32_t QueuedBytes();
    // Silence: a read ends 100 ms after a byte. FirstByte: it waits as long as it takes for the
    // bytes wanted. NextByte: it ends 100 ms after it started, with or without a byte.
    enum class Timeouts { Silence, FirstByte, NextByte };
    // Sets the driver's time-outs; false with the error when it refuses. Reader thread only.
    bool UseTimeouts(Timeouts wanted, DWORD& error);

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
    LineEndChunker chunker_;                 // the reader's alone
    ReceivedByteFilter filter_;              // set up by Configure before the reader starts
    Timeouts timeouts_ = Timeouts::Silence;  // the reader's alone: what the driver has
    COMMTIMEOUTS silenceTimeouts_{};         // as PrepareReceive set them
    int portNumber_ = 0;
    std::string openFailure_;
};

}  // namespace vantrel
