// The reader thread of a receiving port: reads chunks and hands each to the owner's callback.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "SerialDevice.h"
#include "keys/TypingPause.h"

namespace vantrel {

class CComPort;

class CReadComThread : public std::enable_shared_from_this<CReadComThread> {
  public:
    static constexpr std::uint32_t kBufferSize = 2048;

    CReadComThread(CComPort* port, std::shared_ptr<SerialDevice> device);
    virtual ~CReadComThread();
    CReadComThread(const CReadComThread&) = delete;
    CReadComThread& operator=(const CReadComThread&) = delete;

    // Starts the thread; raises std::system_error when the OS refuses one.
    void Start();
    // The close handshake: wake, stop request, ten polls 100 ms apart on `finished`, the forced
    // end, up to 1000 ms for the thread. A thread still running then is left to end on its own:
    // it may no longer type or reach the port, and it keeps alive what it still uses.
    void StopReader();

    std::atomic<bool> stopRequested{false};
    std::atomic<bool> finished{false};

  private:
    static void ReaderThreadMain(std::shared_ptr<CReadComThread> self);
    void RaisePriority();
    void ReceiveLoop();
    bool Deliver(std::uint32_t bytesRead);
    void ReportError(std::uint32_t errorCode, const char* step);
    void SetFlag(std::atomic<bool>& flag);

    std::shared_ptr<SerialDevice> device_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::atomic<bool> revoked_{false};
    // Cuts a paced chunk short at its next key once the port closes.
    TypingStop typingStop_;

    std::mutex mutex_;  // guards port_; flag changes are announced under it
    std::condition_variable changed_;
    CComPort* port_;
    std::atomic<bool> exited_{false};
    std::thread thread_;
};

}  // namespace vantrel
