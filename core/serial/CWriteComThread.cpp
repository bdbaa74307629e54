// The writer loop: sleeps on a condition variable until a command waits or a request is due.
#include "CWriteComThread.h"

#include "CComPort.h"
#include "CSerialException.h"

namespace vantrel {
namespace {
// Sends the scale's request from its own thread, either when the schedule falls due or when AskNow
// sets a flag. Callers change the shared state under mutex_ and notify; the loop holds that mutex
// except while it writes or reports an error. Stop expects the device to be woken already, and
// cuts the link to the port before it waits.
constexpr auto kThreadEndWait = std::chrono::milliseconds(1000);
}

CWriteComThread::CWriteComThread(CComPort* port, std::shared_ptr<SerialDevice> device)
    : device_(std::move(device)), port_(port) {}

CWriteComThread::~CWriteComThread() {
    // Destroying a joinable std::thread terminates the process. The thread holds its own reference
    // to this object, so the destructor may even run on it, where a join could not succeed.
    if (thread_.joinable()) thread_.detach();
}

void CWriteComThread::Start() {
    thread_ = std::thread(&WriterThreadMain, shared_from_this());
}

void CWriteComThread::SetSchedule(std::string request, std::uint32_t intervalMs) {
    std::lock_guard lock(mutex_);
    request_ = std::move(request);
    schedule_.Start(AskSchedule::Clock::now(), std::chrono::milliseconds(intervalMs));
    if (request_.empty()) schedule_.Stop();
    changed_.notify_all();
}

void CWriteComThread::AskNow() {
    std::lock_guard lock(mutex_);
    // A flag and not a count, so repeated asks become one write; with an empty request the ask is
    // dropped.
    askNow_ = !request_.empty();
    changed_.notify_all();
}

void CWriteComThread::Send(std::string bytes) {
    if (bytes.empty()) return;
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(bytes));
    changed_.notify_all();
}

void CWriteComThread::WriterThreadMain(std::shared_ptr<CWriteComThread> self) {
    self->WriteLoop();
    std::lock_guard lock(self->mutex_);
    self->exited_ = true;
    self->changed_.notify_all();
}

void CWriteComThread::WriteLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto ready = [this] {
            return stop_ || askNow_ || !commands_.empty() ||
                   schedule_.IsDue(AskSchedule::Clock::now());
        };
        if (schedule_.active()) {
            changed_.wait_until(lock, schedule_.due(), ready);
        } else {
            changed_.wait(lock, ready);
        }
        if (stop_) return;
        std::string bytes;
        if (!commands_.empty()) {
            bytes = std::move(commands_.front());
            commands_.pop_front();
        } else {
            const auto now = AskSchedule::Clock::now();
            if (!askNow_ && !schedule_.IsDue(now)) continue;
            if (schedule_.IsDue(now)) schedule_.Sent(now);
            askNow_ = false;
            bytes = request_;
        }
        lock.unlock();
        const WriteResult r = device_->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::uint32_t>(bytes.size()));
        lock.lock();
        if (r.kind == WriteResult::Woken) return;
        if (r.kind == WriteResult::Failed) {
            lock.unlock();
            ReportError(r.errorCode);
            return;
        }
    }
}

void CWriteComThread::ReportError(std::uint32_t errorCode) {
    void* owner = nullptr;
    ReaderErrorCallback onError = nullptr;
    std::string systemText;
    {
        std::lock_guard lock(mutex_);
        if (stop_ || port_ == nullptr || !port_->ClaimErrorReport()) return;
        owner = port_->owner.load();
        onError = port_->onError.load();
        if (onError != nullptr) systemText = port_->platform().ErrorText(errorCode);
    }
    // Called without the lock, so the owner's callback may itself call methods that take it.
    if (onError != nullptr) {
        onError(owner, CSerialException(errorCode, "Writing " + device_->PortName(), systemText));
    }
}

void CWriteComThread::Stop() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    stop_ = true;
    // Cleared under the lock, so a thread that outlasts the wait finds no port to report through.
    port_ = nullptr;
    changed_.notify_all();
    const bool ended = changed_.wait_for(lock, kThreadEndWait, [this] { return exited_; });
    lock.unlock();
    if (ended) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

}  // namespace vantrel
