// The HID scale reader over a scripted device: each parcel once, a lost scale read again.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "hid/HidScaleReader.h"

namespace vantrel::test {
namespace {

using Report = std::vector<std::uint8_t>;

const Report kStale = {0x03, 0x04, 0x03, 0xFD, 0xE8, 0x03};  // 1.000 kg held before the opening
const Report kMoving = {0x03, 0x03, 0x0B, 0xFF, 0x10, 0x00};
const Report kParcel = {0x03, 0x04, 0x0B, 0xFF, 0x19, 0x00};  // 2.5 oz
const Report kEmpty = {0x03, 0x02, 0x0B, 0xFF, 0x00, 0x00};

// Everything the reader did, in order, as text: "open /dev/x", "2.5 oz", "notice ...".
struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::optional<Report>> script;  // none: the device fails (unplugged)
    std::vector<std::string> events;
    bool waiting = false;  // a Read waits on an empty script
    bool woken = false;
    bool plugged = true;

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

class ScriptedDevice : public HidScaleDevice {
  public:
    explicit ScriptedDevice(Record& record) : record_(record) {}
    bool Open(const std::string& path, const std::string& name) override {
        record_.Add("open " + path + " " + name);
        return true;
    }
    HidReadResult Read(std::uint8_t* buffer, std::size_t capacity) override {
        std::unique_lock lock(record_.mutex);
        record_.waiting = true;
        record_.changed.notify_all();
        record_.changed.wait(lock, [this] { return record_.woken || !record_.script.empty(); });
        record_.waiting = false;
        if (record_.woken) return {HidReadResult::Woken, 0, 0};
        const std::optional<Report> next = record_.script.front();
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
    void Close() override { record_.Add("close"); }
    const std::string& OpenFailure() const override { return failure_; }
    std::string ReadFailure(std::uint32_t errorCode) const override {
        return "gone " + std::to_string(errorCode);
    }

  private:
    Record& record_;
    std::string failure_;
};

class HidScaleReaderTest : public ::testing::Test {
  protected:
    HidScaleReaderTest() : reader(std::make_unique<ScriptedDevice>(record)) {}

    void Start() {
        HidScaleWatch watch;
        watch.find = [this]() -> std::optional<std::string> {
            std::lock_guard lock(record.mutex);
            if (!record.plugged) return std::nullopt;
            return std::string("/dev/again");
        };
        watch.onReading = [this](const ScaleReading& reading) {
            record.Add(reading.Text() + " " + reading.unit);
        };
        watch.onNotice = [this](const std::string& text) { record.Add("notice " + text); };
        ASSERT_TRUE(reader.Start("/dev/first", "Scale", std::move(watch)));
    }
    // Hands the reports to the reader; returns once it took them all, or, when the last is an
    // unplug, once it closed the device.
    void Script(std::vector<std::optional<Report>> reports) {
        const bool unplugs = !reports.back();
        {
            std::lock_guard lock(record.mutex);
            for (auto& report : reports) record.script.push_back(std::move(report));
        }
        record.changed.notify_all();
        if (unplugs) {
            record.WaitFor("close");
        } else {
            record.WaitUntilIdle();
        }
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(record.mutex);
        return record.events;
    }

    Record record;
    HidScaleReader reader;
};

TEST_F(HidScaleReaderTest, PassesOverTheStaleFirstReportAndTypesEachParcelOnce) {
    Start();
    Script({kStale, kMoving, kParcel, kParcel, kParcel, kEmpty, kMoving, kParcel, kParcel});
    reader.Stop();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"open /dev/first Scale", "2.5 oz", "2.5 oz", "close"}));
}

TEST_F(HidScaleReaderTest, ALostScaleIsToldAndReadAgainWhereItComesBack) {
    Start();
    record.Plug(false);
    Script({kStale, kMoving, kParcel, std::nullopt});
    record.Plug(true);
    record.WaitFor("notice the Scale is back");
    // Plugged in again with the same parcel on it: nothing typed until a new one settles.
    Script({kParcel, kParcel, kMoving, kEmpty, kParcel});
    reader.Stop();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"open /dev/first Scale", "2.5 oz", "notice gone 19",
                                        "close", "open /dev/again Scale",
                                        "notice the Scale is back", "2.5 oz", "close"}));
}

TEST_F(HidScaleReaderTest, StopEndsTheWaitForALostScale) {
    Start();
    record.Plug(false);
    Script({std::nullopt});
    reader.Stop();
    EXPECT_EQ(Events(), (std::vector<std::string>{"open /dev/first Scale", "notice gone 19",
                                                  "close", "close"}));
}

}  // namespace
}  // namespace vantrel::test
