// One opening of a port while the search tries a setting: the device, a reader thread that
// gathers what arrives, and waits that end early when the search stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SearchSetting.h"
#include "serial/SerialPlatform.h"

namespace vantrel {

// Shared by every line of one search: their bytes and the stop come under one lock, so a wait
// wakes for either without polling.
struct SearchSignal {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
};

class SearchLine {
  public:
    using Clock = std::chrono::steady_clock;
    // True once the bytes heard so far are all the caller waits for.
    using Enough = std::function<bool(const std::string& heard)>;

    SearchLine(SerialPlatform& platform, SearchSignal& signal);
    ~SearchLine();
    SearchLine(const SearchLine&) = delete;
    SearchLine& operator=(const SearchLine&) = delete;

    // Opens `port` at `setting` with DTR and RTS raised and starts reading; false, with the
    // reason in `failure` ("Opening COM5: ..."), when it cannot.
    bool Open(int port, const SearchSetting& setting, std::string& failure);
    // False when the write failed or the search stopped.
    bool Send(const std::string& bytes);
    // Waits until `enough` holds for the bytes heard, `deadline` passes, reading fails or the
    // search stops; returns the bytes heard.
    std::string WaitUntil(Clock::time_point deadline, const Enough& enough);
    // Waits until no byte has come for `quiet`, `deadline` passes, reading fails or the search
    // stops.
    void WaitForQuiet(Clock::duration quiet, Clock::time_point deadline);
    // The bytes heard so far; the next ones are gathered afresh.
    void Forget();
    // When the first byte since the last Forget came; Clock::time_point{} before any.
    Clock::time_point FirstByteTime();
    // Stops the reader and releases the port; also done on destruction.
    void Close();

  private:
    void Read();

    SerialPlatform& platform_;
    SearchSignal& signal_;
    std::shared_ptr<SerialDevice> device_;
    std::thread reader_;
    // Under signal_.mutex:
    std::string heard_;
    Clock::time_point firstByte_{};
    Clock::time_point lastByte_{};
    bool readerEnded_ = false;
};

}  // namespace vantrel
