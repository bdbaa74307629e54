// The OS serial device as the receiving port uses it; one object per opening.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "LineSettings.h"

namespace vantrel {

struct ReadResult {
    enum Kind { Data, Woken, Failed };
    Kind kind = Woken;
    std::uint32_t count = 0;      // bytes read, for Data (at least 1)
    std::uint32_t errorCode = 0;  // OS error code, for Failed
};

struct WriteResult {
    enum Kind { Written, Woken, Failed };
    Kind kind = Woken;
    std::uint32_t errorCode = 0;  // OS error code, for Failed
};

class SerialDevice {
  public:
    virtual ~SerialDevice() = default;

    // Opens port N for exclusive use. False when the device is missing, held by another
    // process or otherwise not openable; nothing is held then and nothing is raised.
    virtual bool Open(int portNumber) = 0;
    // Baud rate and line as given; DTR and RTS are raised when `line` asks for it, and otherwise
    // left as the driver has them. With 7 data bits every byte read has bit 7 clear; a byte
    // received with a parity or framing error is kept and counted (LineErrors).
    // Raises CSerialException with the OS error code.
    virtual void Configure(std::uint32_t baudRate, const LineSettings& line) = 0;
    // Driver queues, a purge of what the driver holds, and the 100 ms read interval.
    // Raises CSerialException with the OS error code.
    virtual void PrepareReceive() = 0;
    // Blocks until one chunk has arrived: `capacity` bytes, or more than 100 ms of silence
    // after a byte. Returns Woken once Wake() has been called, Failed when the device fails
    // (unplugged, read error).
    virtual ReadResult ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) = 0;
    // Writes every byte, blocking the calling thread until the driver has taken them all.
    // Returns Woken once Wake() has been called (a write in progress is given up), Failed when
    // the device fails. Called from one thread at a time, alongside the reader's ReadChunk.
    virtual WriteResult Write(const std::uint8_t* bytes, std::uint32_t count) = 0;
    // With `on`, a chunk also ends right after a CR or LF (see LineEndChunker); the reads that
    // start after the call follow it. Callable from any thread.
    virtual void SetChunkAtLineEnd(bool on) = 0;
    // Wakes a ReadChunk or Write in progress and every later one; callable from any thread.
    virtual void Wake() = 0;
    // Releases the device so it can be opened again. A reader still holding this object may
    // call ReadChunk afterwards, which then returns Woken or Failed; it must never touch
    // another device.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Why the last Open failed: the port, the device and the OS text.
    virtual std::string OpenFailure() const = 0;
    // Bytes received with a parity or framing error since Configure; callable from any thread.
    virtual std::uint64_t LineErrors() const = 0;
    // The name the user knows the port by ("COM5"), for messages.
    virtual std::string PortName() const = 0;
};

}  // namespace vantrel
