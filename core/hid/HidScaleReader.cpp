// HidScaleReader: the reports through the settled-weight gate, and the wait for a lost scale.
#include "HidScaleReader.h"

#include <array>

#include "HidScaleReport.h"

namespace vantrel {

bool HidScaleReader::Start(const std::string& path, const std::string& name, HidScaleWatch watch) {
    name_ = name;
    if (!OpenDevice(path)) return false;
    watch_ = std::move(watch);
    gate_.Opened();
    {
        std::lock_guard lock(mutex_);
        asked_.Opened();
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void HidScaleReader::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    device_->Wake();
    typingStop_.Request();
    stopped_.notify_all();
    thread_.join();
    CloseDevice();
}

bool HidScaleReader::Zero() {
    std::lock_guard lock(deviceMutex_);
    return deviceOpen_ && device_->WriteReport(kHidZeroReport, sizeof kHidZeroReport);
}

bool HidScaleReader::OpenDevice(const std::string& path) {
    std::lock_guard lock(deviceMutex_);
    deviceOpen_ = device_->Open(path, name_);
    return deviceOpen_;
}

void HidScaleReader::CloseDevice() {
    std::lock_guard lock(deviceMutex_);
    deviceOpen_ = false;
    device_->Close();
}

void HidScaleReader::SetAsking(bool onRequest, std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    onRequest_ = onRequest;
    asked_.SetInterval(onRequest ? interval : std::chrono::milliseconds(0));
}

void HidScaleReader::Ask() {
    std::lock_guard lock(mutex_);
    if (onRequest_) asked_.Ask(AskedWeightGate::Clock::now());
}

bool HidScaleReader::Admitted(const ScaleReading& reading) {
    {
        std::lock_guard lock(mutex_);
        if (onRequest_) return asked_.Admit(reading, AskedWeightGate::Clock::now());
    }
    return gate_.Admit(reading);
}

bool HidScaleReader::Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void HidScaleReader::Run() {
    const ScopedTypingStop pauses(typingStop_);
    while (ReadReports() && AwaitReturn()) {
    }
}

bool HidScaleReader::ReadReports() {
    std::array<std::uint8_t, 64> report{};
    for (;;) {
        const HidReadResult result = device_->Read(report.data(), report.size());
        if (result.kind == HidReadResult::Woken) return false;
        if (result.kind == HidReadResult::Failed) {
            if (Stopping()) return false;
            watch_.onLost(device_->ErrorText(result.errorCode));
            CloseDevice();
            return true;
        }
        const auto reading = DecodeHidScaleReport(report.data(), result.size);
        if (reading && Admitted(*reading)) watch_.onReading(*reading);
    }
}

bool HidScaleReader::AwaitReturn() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_.wait_for(lock, kReturnPoll, [this] { return stopping_; })) return false;
        lock.unlock();
        const std::optional<std::string> path = watch_.find();
        const bool opened = path && OpenDevice(*path);
        lock.lock();
        if (!opened) continue;
        if (stopping_) return false;
        gate_.Opened();
        asked_.Opened();
        watch_.onBack();
        return true;
    }
}

}  // namespace vantrel
