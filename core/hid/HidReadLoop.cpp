// HidReadLoop: the reports through the typing rules, the wait for a lost scale, the stop.
#include "HidReadLoop.h"

#include <array>

#include "HidScaleReport.h"

namespace vantrel {

// Run alternates between two phases: ReadReports returns true when the device is lost, AwaitReturn
// returns true when it is open again, and a stop makes either return false. Readings pass Admitted
// first, and the watch is called only through Tell. mutex_ guards the flags and the asking gate,
// deviceMutex_ the opening, closing and zeroing, watchMutex_ the watch calls. Where two are
// needed, watchMutex_ is taken before mutex_.
bool HidReadLoop::Open(const std::string& path) {
    if (!OpenDevice(path)) return false;
    Opened();
    return true;
}

void HidReadLoop::Opened() {
    // gate_ needs no lock, being used before the thread runs and then only on it; asked_ is also
    // reached by Ask and SetAsking.
    gate_.Opened();
    std::lock_guard lock(mutex_);
    asked_.Opened();
}

void HidReadLoop::Run(bool awaitFirst) {
    {
        const ScopedTypingStop pauses(typingStop_);
        if (!awaitFirst || AwaitReturn()) {
            while (ReadReports() && AwaitReturn()) {
            }
        }
    }
    // Closed before ended_ is set, so whoever sees WaitForEnd succeed finds the device closed.
    CloseDevice();
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void HidReadLoop::SetAsking(bool onRequest, std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    onRequest_ = onRequest;
    asked_.SetInterval(onRequest ? interval : std::chrono::milliseconds(0));
}

void HidReadLoop::Ask() {
    std::lock_guard lock(mutex_);
    if (onRequest_) asked_.Ask(AskedWeightGate::Clock::now());
}

bool HidReadLoop::Zero() {
    std::lock_guard lock(deviceMutex_);
    return deviceOpen_ && device_->WriteReport(kHidZeroReport, sizeof kHidZeroReport);
}

bool HidReadLoop::DeviceOpen() {
    std::lock_guard lock(deviceMutex_);
    return deviceOpen_;
}

void HidReadLoop::RequestStop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    device_->Wake();
    typingStop_.Request();
    // A call in progress ends before this returns; later ones see the stop and are not made.
    std::lock_guard watch(watchMutex_);
}

bool HidReadLoop::WaitForEnd(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return ended_; });
}

bool HidReadLoop::Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

template <typename Call>
bool HidReadLoop::Tell(Call&& call) {
    std::lock_guard watch(watchMutex_);
    // Checked with watchMutex_ held, so no stop can complete between the check and the call. The
    // call itself must not reach RequestStop, which locks the same mutex.
    if (Stopping()) return false;
    call();
    return true;
}

bool HidReadLoop::Admitted(const ScaleReading& reading) {
    {
        std::lock_guard lock(mutex_);
        if (onRequest_) return asked_.Admit(reading, AskedWeightGate::Clock::now());
    }
    return gate_.Admit(reading);
}

bool HidReadLoop::OpenDevice(const std::string& path) {
    std::lock_guard lock(deviceMutex_);
    deviceOpen_ = device_->Open(path, name_);
    return deviceOpen_;
}

void HidReadLoop::CloseDevice() {
    std::lock_guard lock(deviceMutex_);
    deviceOpen_ = false;
    device_->Close();
}

bool HidReadLoop::ReadReports() {
    std::array<std::uint8_t, 64> report{};
    for (;;) {
        const HidReadResult result = device_->Read(report.data(), report.size());
        if (result.kind == HidReadResult::Woken || Stopping()) return false;
        if (result.kind == HidReadResult::Failed) {
            const bool told = Tell([&] { watch_.onLost(device_->ErrorText(result.errorCode)); });
            // Closed even when Tell refused, and only after the error text was fetched from the
            // device.
            CloseDevice();
            return told;
        }
        const auto reading = DecodeHidScaleReport(report.data(), result.size);
        if (reading && Admitted(*reading) && !Tell([&] { watch_.onReading(*reading); })) {
            return false;
        }
    }
}

bool HidReadLoop::AwaitReturn() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // This wait paces the polling, so the first search comes kReturnPoll after the loss; a
            // stop cuts it short.
            if (changed_.wait_for(lock, kReturnPoll, [this] { return stopping_; })) return false;
        }
        std::optional<std::string> path;
        if (!Tell([&] { path = watch_.find(); })) return false;
        // A scale that is found but does not open yet is tried again next round, without a
        // message.
        if (!path || !OpenDevice(*path)) continue;
        Opened();
        return Tell([&] { watch_.onBack(); });
    }
}

}  // namespace vantrel
