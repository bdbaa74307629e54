// A HID scale device that hands out scripted reports and records what was done with it.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hid/HidScaleDevice.h"

namespace vantrel::test {

using HidReport = std::vector<std::uint8_t>;

// Everything a HID scale reader did, in order, as text: "open /dev/x", "2.5 oz", "notice ...".
struct ScriptedHidRecord {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::optional<HidReport>> script;  // none: the device fails (unplugged)
    std::vector<std::string> events;
    bool waiting = false;  // a Read waits on an empty script
    bool woken = false;
    bool deaf = false;  // a Read ends only with a report: the system does not end it on a wake
    bool plugged = true;
    std::string openFailure;  // every Open fails with it when set

    void Add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
        changed.notify_all();
    }
    // Returns once the reader has taken every scripted report and waits for more.
    void WaitUntilIdle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return waiting && script.empty(); });
    }
    void WaitFor(const std::string& event) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !events.empty() && events.back() == event; });
    }
    void Plug(bool in) {
        std::lock_guard lock(mutex);
        plugged = in;
    }
};

class ScriptedHidDevice : public HidScaleDevice {
  public:
    explicit ScriptedHidDevice(ScriptedHidRecord& record) : record_(record) {}
    bool Open(const std::string& path, const std::string& name) override {
        record_.Add("open " + path + " " + name);
        std::lock_guard lock(record_.mutex);
        failure_ = record_.openFailure;
        return failure_.empty();
    }
    HidReadResult Read(std::uint8_t* buffer, std::size_t capacity) override {
        std::unique_lock lock(record_.mutex);
        record_.waiting = true;
        record_.changed.notify_all();
        const auto wakes = [this] { return record_.woken && !record_.deaf; };
        record_.changed.wait(lock, [&] { return wakes() || !record_.script.empty(); });
        record_.waiting = false;
        if (wakes()) return {HidReadResult::Woken, 0, 0};
        const std::optional<HidReport> next = record_.script.front();
        record_.script.pop_front();
        if (!next) return {HidReadResult::Failed, 0, 19};
        std::copy(next->begin(), next->begin() + std::min(next->size(), capacity), buffer);
        return {HidReadResult::Report, next->size(), 0};
    }
    void Wake() override {
        std::lock_guard lock(record_.mutex);
        record_.woken = true;
        record_.changed.notify_all();
    }
    bool WriteReport(const std::uint8_t* report, std::size_t size) override {
        std::string text = "write";
        for (std::size_t i = 0; i < size; ++i) {
            static const char kHex[] = "0123456789abcdef";
            text += ' ';
            text += kHex[report[i] >> 4];
            text += kHex[report[i] & 0xF];
        }
        record_.Add(text);
        return true;
    }
    void Close() override { record_.Add("close"); }
    const std::string& OpenFailure() const override { return failure_; }
    std::string ErrorText(std::uint32_t errorCode) const override {
        return "error " + std::to_string(errorCode);
    }

  private:
    ScriptedHidRecord& record_;
    std::string failure_;
};

}  // namespace vantrel::test
