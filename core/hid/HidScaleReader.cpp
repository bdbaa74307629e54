// HidScaleReader: the loop on a thread of its own, and a stop that does not wait forever.
#include "HidScaleReader.h"

namespace vantrel {

// The reader and its thread each hold the loop by shared_ptr, so Stop can detach a thread that
// does not end in time and the loop outlives the reader. Asking settings made before a start are
// kept here and handed to the new loop.
bool HidScaleReader::Start(const std::string& path, const std::string& name, HidScaleWatch watch) {
    loop_ = std::make_shared<HidReadLoop>(std::move(device_), name, std::move(watch));
    loop_->SetAsking(onRequest_, interval_);
    // The loop stays after a failure because OpenFailure reads from it; with no thread started,
    // Stop does nothing.
    if (!loop_->Open(path)) return false;
    thread_ = std::thread([loop = loop_] { loop->Run(false); });
    return true;
}

void HidScaleReader::StartAwaiting(const std::string& name, HidScaleWatch watch) {
    loop_ = std::make_shared<HidReadLoop>(std::move(device_), name, std::move(watch));
    loop_->SetAsking(onRequest_, interval_);
    thread_ = std::thread([loop = loop_] { loop->Run(true); });
}

void HidScaleReader::SetAsking(bool onRequest, std::chrono::milliseconds interval) {
    onRequest_ = onRequest;
    interval_ = interval;
    if (loop_ != nullptr) loop_->SetAsking(onRequest, interval);
}

void HidScaleReader::Ask() {
    if (loop_ != nullptr) loop_->Ask();
}

bool HidScaleReader::Zero() {
    return loop_ != nullptr && loop_->Zero();
}

void HidScaleReader::Stop() {
    if (!thread_.joinable()) return;
    loop_->RequestStop();
    if (loop_->WaitForEnd(kStopBound)) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

}  // namespace vantrel
