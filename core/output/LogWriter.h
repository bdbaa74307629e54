// The log's own thread: the writes of every log that shares it run there, one at a time, in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vantrel {

class LogWriter {
  public:
    // Writes waiting beyond this are dropped: a disk that stalls must not hold the readings'
    // memory without end.
    static constexpr std::size_t kMostWaitingWrites = 4096;

    LogWriter();
    // Runs what is queued, then ends the thread.
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Queues `write` and returns at once; false, and nothing queued, when kMostWaitingWrites
    // wait already. Any thread.
    bool Add(std::function<void()> write);
    // Returns once every write queued before it has run.
    void WaitUntilWritten();

  private:
    void RunWrites();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> waiting_;
    bool writing_ = false;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace vantrel
