// The work of a HID scale's reader thread: reports through the typing rule in force, the wait
// for a lost scale, and the calls that reach it from other threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "AskedWeightGate.h"
#include "HidScaleDevice.h"
#include "HidScaleWatch.h"
#include "SettledWeightGate.h"
#include "keys/TypingPause.h"

namespace vantrel {

// Shared by the reader and its thread, so that a thread stuck in a read the system does not
// end can be let go of: it then finishes on its own and calls nothing of the watch any more.
class HidReadLoop {
  public:
    HidReadLoop(std::unique_ptr<HidScaleDevice> device, std::string name, HidScaleWatch watch)
        : device_(std::move(device)), name_(std::move(name)), watch_(std::move(watch)) {}

    // On the opening thread, before Run.
    bool Open(const std::string& path);
    const std::string& OpenFailure() const { return device_->OpenFailure(); }
    // The thread's body; with `awaitFirst` the scale is looked for before it is read.
    void Run(bool awaitFirst);
    // Any thread; see HidScaleReader.
    void SetAsking(bool onRequest, std::chrono::milliseconds interval);
    void Ask();
    bool Zero();
    bool DeviceOpen();
    // Any thread: ends the waits and the device's read, and, once a watch call in progress has
    // returned, every later one.
    void RequestStop();
    // Waits up to `bound` for Run to end; true when it did.
    bool WaitForEnd(std::chrono::milliseconds bound);

    static constexpr std::chrono::milliseconds kReturnPoll{500};

  private:
    // Reads until the device fails (true) or the loop is stopped (false).
    bool ReadReports();
    // Opens the scale once it is there; false when stopped first.
    bool AwaitReturn();
    bool Stopping();
    // Whether `reading` is to be typed, by the rule in force.
    bool Admitted(const ScaleReading& reading);
    void Opened();
    // Opens or closes the device where Zero cannot write in between.
    bool OpenDevice(const std::string& path);
    void CloseDevice();
    // Runs `call` with the watch unless stopping; false when stopping.
    template <typename Call>
    bool Tell(Call&& call);

    std::unique_ptr<HidScaleDevice> device_;
    const std::string name_;
    const HidScaleWatch watch_;
    SettledWeightGate gate_;  // the thread's own
    std::mutex mutex_;
    std::condition_variable changed_;
    AskedWeightGate asked_;  // under mutex_, as are the three below
    bool onRequest_ = false;
    bool stopping_ = false;
    bool ended_ = false;
    std::mutex watchMutex_;   // held while the watch is called
    std::mutex deviceMutex_;  // the device's opening and closing against Zero's writes
    bool deviceOpen_ = false;
    TypingStop typingStop_;  // a reading typed with pauses ends at once on a stop
};

}  // namespace vantrel
