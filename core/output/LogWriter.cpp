// LogWriter: a queue and the thread that empties it.
#include "LogWriter.h"

namespace vantrel {

LogWriter::LogWriter() : thread_([this] { RunWrites(); }) {}

LogWriter::~LogWriter() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool LogWriter::Add(std::function<void()> write) {
    {
        std::lock_guard lock(mutex_);
        if (waiting_.size() >= kMostWaitingWrites) return false;
        waiting_.push_back(std::move(write));
    }
    changed_.notify_all();
    return true;
}

void LogWriter::WaitUntilWritten() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void LogWriter::RunWrites() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        std::function<void()> write = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        lock.unlock();
        write();
        // What the write held (a log's files among it) goes here, not under the lock.
        write = nullptr;
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

}  // namespace vantrel
