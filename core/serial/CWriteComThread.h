// The writer thread of a receiving port: sends the requests for a reading and other commands.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "AskSchedule.h"
#include "SerialDevice.h"

namespace vantrel {

class CComPort;

// Writes happen here and never on the caller's thread, so a line that takes long to accept bytes
// never holds up the window. A failed write is reported through the port's error callback, like
// a failed read.
class CWriteComThread : public std::enable_shared_from_this<CWriteComThread> {
  public:
    CWriteComThread(CComPort* port, std::shared_ptr<SerialDevice> device);
    ~CWriteComThread();
    CWriteComThread(const CWriteComThread&) = delete;
    CWriteComThread& operator=(const CWriteComThread&) = delete;

    // Raises std::system_error when the OS refuses a thread.
    void Start();
    // The request and its timer (zero: no timer); the timer starts over, its first request at
    // once. Callable from any thread; returns at once.
    void SetSchedule(std::string request, std::uint32_t intervalMs);
    // One request as soon as the line is free; requests asked for while one is waiting merge.
    void AskNow();
    // `bytes` once, in the order given, ahead of the next request.
    void Send(std::string bytes);
    // Ends the thread; the device must have been woken so a write in progress returns. Waits up
    // to 1000 ms, then leaves the thread to end on its own without a link to the port.
    void Stop();

  private:
    static void WriterThreadMain(std::shared_ptr<CWriteComThread> self);
    void WriteLoop();
    void ReportError(std::uint32_t errorCode);

    std::shared_ptr<SerialDevice> device_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    CComPort* port_;
    std::string request_;
    AskSchedule schedule_;
    std::deque<std::string> commands_;
    bool askNow_ = false;
    bool stop_ = false;
    bool exited_ = false;
    std::thread thread_;
};

}  // namespace vantrel
