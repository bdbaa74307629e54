// The reader loop and the bounded close handshake.
//
// A reader is never killed: a thread ended by force may hold the heap lock or the key
// injector's lock and hang the whole process. One that outlives the handshake is detached,
// loses its right to type and its link to the port, and finishes when its callback returns.
#include "CReadComThread.h"

#include <chrono>
#include <cstring>

#include "CComPort.h"
#include "CSerialException.h"
#include "keys/KeyGate.h"

namespace vantrel {
namespace {
constexpr int kStopPolls = 10;
constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr auto kThreadEndWait = std::chrono::milliseconds(1000);
}  // namespace

CReadComThread::CReadComThread(CComPort* port, std::shared_ptr<SerialDevice> device)
    : device_(std::move(device)), port_(port) {}

CReadComThread::~CReadComThread() {
    if (thread_.joinable()) thread_.detach();
}

void CReadComThread::Start() {
    thread_ = std::thread(&ReaderThreadMain, shared_from_this());
}

void CReadComThread::ReaderThreadMain(std::shared_ptr<CReadComThread> self) {
    self->RaisePriority();
    {
        ScopedKeyGate gate(self->revoked_);
        ScopedTypingStop pauses(self->typingStop_);
        self->finished = false;
        try {
            self->ReceiveLoop();
        } catch (const CSerialException& e) {
            self->ReportError(e.errorCode, "Reading");
        }
        self->SetFlag(self->finished);
    }
    self->SetFlag(self->exited_);
}

void CReadComThread::ReceiveLoop() {
    while (!stopRequested) {
        const ReadResult r = device_->ReadChunk(buffer_.data(), kBufferSize);
        if (r.kind == ReadResult::Woken) return;
        if (r.kind == ReadResult::Failed) {
            ReportError(r.errorCode, "Reading");
            return;
        }
        if (!Deliver(r.count)) return;
    }
}

bool CReadComThread::Deliver(std::uint32_t bytesRead) {
    if (stopRequested) return false;
    if (bytesRead == 0) return true;
    void* owner = nullptr;
    DataReceivedCallback onData = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (port_ == nullptr) return false;
        owner = port_->owner.load();
        onData = port_->onData.load();
    }
    if (onData == nullptr) return true;
    // The callee gets a private copy of exactly the bytes read, freed when it returns.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytesRead]);
    std::memcpy(block.get(), buffer_.data(), bytesRead);
    onData(owner, block.get(), bytesRead);
    return true;
}

// The platform is reached through the port, so a reader left behind by Close never uses it.
void CReadComThread::RaisePriority() {
    std::lock_guard lock(mutex_);
    if (port_ != nullptr) port_->platform().RaiseThreadPriority();
}

void CReadComThread::ReportError(std::uint32_t errorCode, const char* step) {
    if (stopRequested) return;  // the owner is closing the port: an error now is expected
    void* owner = nullptr;
    ReaderErrorCallback onError = nullptr;
    std::string systemText;
    {
        std::lock_guard lock(mutex_);
        if (port_ == nullptr || !port_->ClaimErrorReport()) return;
        owner = port_->owner.load();
        onError = port_->onError.load();
        if (onError != nullptr) systemText = port_->platform().ErrorText(errorCode);
    }
    if (onError != nullptr) {
        onError(owner, CSerialException(errorCode, std::string(step) + " " + device_->PortName(),
                                        systemText));
    }
}

void CReadComThread::SetFlag(std::atomic<bool>& flag) {
    std::lock_guard lock(mutex_);
    flag = true;
    changed_.notify_all();
}

void CReadComThread::StopReader() {
    if (!thread_.joinable()) return;
    device_->Wake();
    stopRequested = true;
    typingStop_.Request();
    std::unique_lock lock(mutex_);
    for (int poll = 0; poll < kStopPolls && !finished; ++poll) {
        changed_.wait_for(lock, kPollInterval, [this] { return finished.load(); });
    }
    if (!finished) {
        revoked_ = true;
        port_ = nullptr;
    }
    const bool ended = changed_.wait_for(lock, kThreadEndWait, [this] { return exited_.load(); });
    lock.unlock();
    if (ended) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

}  // namespace vantrel
