// Reads an open HID scale on a thread of its own: each settled parcel once, and the scale read
// again when it is plugged back in.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "AskedWeightGate.h"
#include "HidScaleDevice.h"
#include "SettledWeightGate.h"
#include "keys/TypingPause.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// What the reader is told to do; every call comes on the reader's thread.
struct HidScaleWatch {
    // Where the scale is now (it may come back on another socket); none while it is unplugged.
    std::function<std::optional<std::string>()> find;
    // A settled parcel's reading, to be typed.
    std::function<void(const ScaleReading&)> onReading;
    // The scale was lost (a Read failed; the system's words for why), or is back.
    std::function<void(const std::string& reason)> onLost;
    std::function<void()> onBack;
};

class HidScaleReader {
  public:
    // How long an unplugged scale is waited for between two looks.
    static constexpr std::chrono::milliseconds kReturnPoll{500};

    // One reader per opening: a stopped one is not started again.
    explicit HidScaleReader(std::unique_ptr<HidScaleDevice> device) : device_(std::move(device)) {}
    ~HidScaleReader() { Stop(); }
    HidScaleReader(const HidScaleReader&) = delete;
    HidScaleReader& operator=(const HidScaleReader&) = delete;

    // Opens the device on the calling thread and starts reading; false with OpenFailure().
    bool Start(const std::string& path, const std::string& name, HidScaleWatch watch);
    const std::string& OpenFailure() const { return device_->OpenFailure(); }
    // With `onRequest` the weight is typed when asked (Ask, and every `interval` unless zero)
    // by AskedWeightGate's rule; without, each parcel as it settles. Any thread.
    void SetAsking(bool onRequest, std::chrono::milliseconds interval);
    // The hot key: the weight the scale shows is typed once it is stable. Any thread.
    void Ask();
    // Tells the scale to zero; false while it is not open (not started, unplugged, stopped) or
    // when it does not take the report.
    bool Zero();
    // Ends the reader and closes the device; a wait for the scale's return ends at once.
    void Stop();

  private:
    void Run();
    // Reads until the device fails (true) or the reader is stopped (false).
    bool ReadReports();
    // Opens the scale again once it is back; false when stopped first.
    bool AwaitReturn();
    bool Stopping();
    // Whether `reading` is to be typed, by the rule in force.
    bool Admitted(const ScaleReading& reading);
    // Opens or closes the device where Zero cannot write in between.
    bool OpenDevice(const std::string& path);
    void CloseDevice();

    std::unique_ptr<HidScaleDevice> device_;
    std::string name_;
    HidScaleWatch watch_;
    SettledWeightGate gate_;
    std::mutex mutex_;
    AskedWeightGate asked_;  // under mutex_, as are the two below
    bool onRequest_ = false;
    std::condition_variable stopped_;
    std::mutex deviceMutex_;  // the device's opening and closing against Zero's writes
    bool deviceOpen_ = false;
    bool stopping_ = false;
    TypingStop typingStop_;  // a reading typed with pauses ends at once on Stop
    std::thread thread_;
};

}  // namespace vantrel
