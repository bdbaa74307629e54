// Reads an open HID scale on a thread of its own: what is to be typed, and the scale read
// again when it is plugged back in.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "HidReadLoop.h"
#include "HidScaleDevice.h"
#include "HidScaleWatch.h"

namespace vantrel {

class HidScaleReader {
  public:
    // How long Stop waits for the thread; one still in a read the system does not end then
    // finishes on its own.
    static constexpr std::chrono::milliseconds kStopBound{1000};

    // One reader per opening: a stopped one is not started again.
    explicit HidScaleReader(std::unique_ptr<HidScaleDevice> device) : device_(std::move(device)) {}
    ~HidScaleReader() { Stop(); }
    HidScaleReader(const HidScaleReader&) = delete;
    HidScaleReader& operator=(const HidScaleReader&) = delete;

    // Opens the device on the calling thread and starts reading; false with OpenFailure().
    bool Start(const std::string& path, const std::string& name, HidScaleWatch watch);
    // Starts with the wait for a scale that is not plugged in: it is read once `watch.find`
    // finds it, with `watch.onBack` called then.
    void StartAwaiting(const std::string& name, HidScaleWatch watch);
    const std::string& OpenFailure() const { return loop_->OpenFailure(); }
    // With `onRequest` the weight is typed when asked (Ask, and every `interval` unless zero)
    // by AskedWeightGate's rule; without, each parcel as it settles by SettledWeightGate's.
    // Any thread, before or after the start.
    void SetAsking(bool onRequest, std::chrono::milliseconds interval);
    // The hot key: the weight the scale shows is typed once it is stable. Any thread.
    void Ask();
    // Tells the scale to zero; false while it is not open (not started, unplugged, stopped) or
    // when it does not take the report.
    bool Zero();
    // The scale is open now: not unplugged, not waited for. Any thread.
    bool Plugged() const { return loop_ != nullptr && loop_->DeviceOpen(); }
    // Ends the reader, within kStopBound; the device is closed as its thread ends. No watch
    // call is made once this returns.
    void Stop();

  private:
    std::unique_ptr<HidScaleDevice> device_;  // until the start
    std::shared_ptr<HidReadLoop> loop_;
    bool onRequest_ = false;
    std::chrono::milliseconds interval_{0};
    std::thread thread_;
};

}  // namespace vantrel
