// A scale reached over TCP, raw or through a device server's COM port control, behind the
// device interface a serial port has. A lost connection is tried again until it is back.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "NetworkLink.h"
#include "RetryPause.h"
#include "TelnetSession.h"
#include "serial/LineEnd.h"
#include "serial/SerialDevice.h"

namespace vantrel {

class NetworkDevice : public SerialDevice {
  public:
    explicit NetworkDevice(NetworkLink link);
    ~NetworkDevice() override;

    // Connects once; the port number is not used (the address is the port).
    bool Open(int portNumber) override;
    // With COM port control, the settings go to the device server as soon as it accepts the
    // option, and again after every reconnection. A raw connection's line is set on the server.
    void Configure(std::uint32_t baudRate, const LineSettings& line) override;
    void PrepareReceive() override {}
    // Never Failed: a lost connection is reported through the link's notice and tried again
    // while the read waits; bytes that came before the loss are delivered first.
    ReadResult ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) override;
    // While the connection is down the bytes are dropped: a request has no scale to reach, and
    // the polling asks again.
    WriteResult Write(const std::uint8_t* bytes, std::uint32_t count) override;
    void SetChunkAtLineEnd(bool on) override { chunkAtLineEnd_ = on; }
    void Wake() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    std::string OpenFailure() const override { return openFailure_; }
    std::uint64_t LineErrors() const override { return 0; }
    std::string PortName() const override { return link_.address.Text(); }

  private:
    bool rfc2217() const { return link_.address.kind == NetKind::Rfc2217; }
    bool ConnectStream(std::string& failure);
    std::shared_ptr<ByteStream> CurrentStream();
    std::shared_ptr<ByteStream> Reconnect();
    bool PauseBeforeRetry();
    void Lost(std::uint32_t errorCode);
    std::uint32_t Decode(const std::uint8_t* raw, std::uint32_t count, std::uint8_t* data);
    bool Send(const std::vector<std::uint8_t>& bytes);
    void Notify(const std::string& text, const std::string& why = {}) const;
    std::string Said(const std::string& text, const std::string& why) const;

    const NetworkLink link_;
    std::atomic<bool> open_{false};
    std::string openFailure_;
    std::atomic<bool> chunkAtLineEnd_{false};

    std::mutex mutex_;  // guards the three below
    std::condition_variable woken_;
    bool wakeCalled_ = false;
    std::shared_ptr<ByteStream> stream_;  // connecting or connected
    bool connected_ = false;

    std::mutex sendMutex_;  // one message on the wire at a time

    // Set by Configure before the reader starts.
    std::uint32_t baudRate_ = 0;
    LineSettings line_;
    bool configured_ = false;

    // The reader's alone (and Open's, before it starts).
    TelnetSession telnet_;
    LineEndChunker chunker_;
    RetryPause pause_;
    bool refusalTold_ = false;
    std::array<std::uint8_t, LineEndChunker::kCapacity> raw_{};
};

}  // namespace vantrel
