// The HID scale reader over a scripted device: each parcel once, a lost scale read again.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "ScriptedHidDevice.h"
#include "hid/HidScaleReader.h"

namespace vantrel::test {
namespace {

const HidReport kStale = {0x03, 0x04, 0x03, 0xFD, 0xE8, 0x03};  // 1.000 kg held before the opening
const HidReport kMoving = {0x03, 0x03, 0x0B, 0xFF, 0x10, 0x00};
const HidReport kParcel = {0x03, 0x04, 0x0B, 0xFF, 0x19, 0x00};  // 2.5 oz
const HidReport kEmpty = {0x03, 0x02, 0x0B, 0xFF, 0x00, 0x00};

class HidScaleReaderTest : public ::testing::Test {
  protected:
    HidScaleReaderTest() : reader(std::make_unique<ScriptedHidDevice>(record)) {}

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
        watch.onLost = [this](const std::string& reason) { record.Add("lost: " + reason); };
        watch.onBack = [this] { record.Add("back"); };
        ASSERT_TRUE(reader.Start("/dev/first", "Scale", std::move(watch)));
    }
    // Hands the reports to the reader; returns once it took them all, or, when the last is an
    // unplug, once it closed the device.
    void Script(std::vector<std::optional<HidReport>> reports) {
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

    ScriptedHidRecord record;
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
    record.WaitFor("back");
    // Plugged in again with the same parcel on it: nothing typed until a new one settles.
    Script({kParcel, kParcel, kMoving, kEmpty, kParcel});
    reader.Stop();
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "open /dev/first Scale", "2.5 oz", "lost: error 19", "close",
                            "open /dev/again Scale", "back", "2.5 oz", "close"}));
}

TEST_F(HidScaleReaderTest, AskedForItTypesTheWeightWhenAskedInsteadOfOnSettling) {
    Start();
    reader.SetAsking(true, std::chrono::milliseconds(0));
    Script({kStale, kMoving, kParcel, kParcel, kEmpty, kMoving, kParcel});
    reader.Ask();
    Script({kParcel, kParcel});
    reader.SetAsking(false, std::chrono::milliseconds(0));
    reader.Ask();
    Script({kEmpty, kMoving, kParcel, kParcel});
    reader.Stop();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"open /dev/first Scale", "2.5 oz", "2.5 oz", "close"}));
}

TEST_F(HidScaleReaderTest, ZeroWritesTheZeroScaleOutputReportWhileOpenOnly) {
    EXPECT_FALSE(reader.Zero());
    Start();
    Script({kStale});
    EXPECT_TRUE(reader.Zero());
    record.Plug(false);
    Script({std::nullopt});
    EXPECT_FALSE(reader.Zero());
    reader.Stop();
    EXPECT_FALSE(reader.Zero());
    EXPECT_EQ(Events(), (std::vector<std::string>{"open /dev/first Scale", "write 02 02",
                                                  "lost: error 19", "close", "close"}));
}

TEST_F(HidScaleReaderTest, StopReturnsWhileAReadDoesNotEndAndNothingIsTypedAfter) {
    {
        std::lock_guard lock(record.mutex);
        record.deaf = true;
    }
    Start();
    Script({kStale, kMoving});
    auto stopping = std::async(std::launch::async, [this] { reader.Stop(); });
    const bool returned = stopping.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The read ends at last, with a parcel settled: nothing is typed, and the device is closed.
    {
        std::lock_guard lock(record.mutex);
        record.script.push_back(kParcel);
    }
    record.changed.notify_all();
    {
        std::unique_lock lock(record.mutex);
        record.changed.wait_for(lock, std::chrono::seconds(5),
                                [this] { return record.events.back() == "close"; });
        // A reader that read on would wait again: let its wake end it, so the test ends.
        record.deaf = false;
    }
    record.changed.notify_all();
    stopping.wait();
    EXPECT_TRUE(returned);
    EXPECT_EQ(Events(), (std::vector<std::string>{"open /dev/first Scale", "close"}));
}

TEST_F(HidScaleReaderTest, StopEndsTheWaitForALostScale) {
    Start();
    record.Plug(false);
    Script({std::nullopt});
    reader.Stop();
    EXPECT_EQ(Events(), (std::vector<std::string>{"open /dev/first Scale", "lost: error 19",
                                                  "close", "close"}));
}

}  // namespace
}  // namespace vantrel::test
