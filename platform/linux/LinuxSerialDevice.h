// A serial port on Linux: exclusive open, a raw line of any framing at any baud rate, chunked
// reads with poll, writes beside them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "serial/LineEnd.h"
#include "serial/ReceivedByteFilter.h"
#include "serial/SerialDevice.h"

namespace vantrel {

class LinuxSerialDevice : public SerialDevice {
  public:
    LinuxSerialDevice();
    ~LinuxSerialDevice() override;

    bool Open(int portNumber) override;
    void Configure(std::uint32_t baudRate, const LineSettings& line) override;
    void PrepareReceive() override;
    ReadResult ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) override;
    WriteResult Write(const std::uint8_t* bytes, std::uint32_t count) override;
    void SetChunkAtLineEnd(bool on) override { chunkAtLineEnd_ = on; }
    void Wake() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    std::string OpenFailure() const override { return openFailure_; }
    std::uint64_t LineErrors() const override { return filter_.errors(); }
    std::string PortName() const override;

  private:
    std::string Where(const char* step) const;
    void RaiseDtrRts();

    int fd_ = -1;
    int wakeFd_ = -1;
    bool open_ = false;
    int portNumber_ = 0;
    std::string path_;
    std::string openFailure_;
    std::uint32_t pendingError_ = 0;  // a failure seen after bytes that were still delivered
    std::atomic<bool> chunkAtLineEnd_{false};
    LineEndChunker chunker_;     // the reader's alone
    ReceivedByteFilter filter_;  // set up by Configure before the reader starts
};

}  // namespace vantrel
