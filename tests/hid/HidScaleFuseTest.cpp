// A HID scale served by FUSE, read by the hidraw reader and by vantrel-monitor: parcels put on,
// moving, settling, taken off, and the scale unplugged.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "FakeHidScaleRun.h"
#include "HidOunceReport.h"
#include "HidrawScale.h"
#include "hid/HidScaleReport.h"
#include "hid/SettledWeightGate.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// The raw weight counts tenths of an ounce and goes out low byte first: Report(kStable, 99) is 03
// 04 0B FF 63 00, which the monitor shows as 9.9 oz.
ReportBytes Report(std::uint8_t status, std::uint16_t raw) {
    return HidOunceReport(status, raw);
}
constexpr std::uint8_t kAtZero = kHidAtZero, kMoving = kHidMoving, kStable = kHidStable;

// A stale weight first, then an empty scale, a parcel of 2.5 oz put on and taken off, and one
// of 6.2 oz; the reports come at a shipping scale's pace, shortened.
std::vector<ScriptStep> TwoParcels() {
    // These are 28 reports in all. The six zero bytes are no reading, and the monitor test expects
    // them at index 4, after the stale weight and three zeros. Changing a step moves that index.
    return {{1, Report(kStable, 99)}, {3, Report(kAtZero, 0)},  {1, ReportBytes(6, 0)},
            {1, Report(kMoving, 12)}, {2, Report(kMoving, 27)}, {6, Report(kStable, 25)},
            {2, Report(kMoving, 6)},  {3, Report(kAtZero, 0)},  {2, Report(kMoving, 58)},
            {1, Report(kMoving, 63)}, {6, Report(kStable, 62)}};
}
// A step with count 0 lasts until the scale is zeroed and adds nothing here, so the sum is right
// only for scripts without such a step.
int ReportCount(const std::vector<ScriptStep>& steps) {
    int count = 0;
    for (const ScriptStep& step : steps) count += step.count;
    return count;
}
constexpr int kIntervalMs = 5;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    // getline yields no field after a final tab, so the empty last one is added by hand: "a" and a
    // tab give two fields. The monitor ends its line that way when nothing would be typed.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// The fixture's members are built before SetUp, so the run's folder already exists when SetUp puts
// its name in the environment. Each test gets a fresh folder and calls Serve itself if it needs an
// open node.
class HidScaleFuseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs; unsetting a
        // variable that was not set does no harm.
        if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse to serve a scale";
        setenv("VANTREL_HID_ROOT", run.root().c_str(), 1);
    }
    // The folder goes away with the fixture, so the variable must not outlive the test and point a
    // later one at it.
    void TearDown() override { unsetenv("VANTREL_HID_ROOT"); }

    FakeHidScaleRun run;
};

TEST_F(HidScaleFuseTest, ReaderTypesEachSettledParcelOnceUntilUnplugged) {
    ASSERT_TRUE(run.Serve(TwoParcels(), kIntervalMs));
    HidrawScale scale;
    ASSERT_TRUE(scale.Open(run.DevicePath())) << scale.OpenFailure();
    EXPECT_EQ(scale.Vendor(), 0x0922);
    EXPECT_EQ(scale.Product(), 0x8009);
    // The reader names the device by its numbers and path alone; the product name from sysfs turns
    // up only in the monitor's messages.
    EXPECT_EQ(scale.Name(), "HID device 0922:8009 at " + run.DevicePath());
    SettledWeightGate gate;
    // The gate is told of the opening before the first report. The stable 9.9 oz that comes first
    // was on the scale already and must not be typed, so it is missing from the expected list.
    gate.Opened();
    std::vector<std::string> typed;
    int reports = 0;
    std::uint8_t buffer[64];
    HidReadResult result;
    // Any result but a report ends the loop, and its error code is kept for the message checked
    // below. Nobody calls Wake here, so the end has to be the unplug.
    while ((result = scale.Read(buffer, sizeof buffer)).kind == HidReadResult::Report) {
        ++reports;
        EXPECT_EQ(result.size, kHidReadingReportSize);
        // Reports are counted before they are decoded, so one that holds no reading still counts
        // towards the 28.
        const auto reading = DecodeHidScaleReport(buffer, result.size);
        if (reading && gate.Admit(*reading)) typed.push_back(reading->Text() + ' ' + reading->unit);
    }
    EXPECT_EQ(result.kind, HidReadResult::Failed);
    EXPECT_EQ(reports, ReportCount(TwoParcels()));
    // Six stable reports of 25 give one "2.5 oz", and the moving 2.7 and 6.3 oz give nothing.
    EXPECT_EQ(typed, (std::vector<std::string>{"2.5 oz", "6.2 oz"}));
    EXPECT_NE(scale.ReadFailure(result.errorCode).find("is gone (unplugged?)"), std::string::npos);
}

TEST_F(HidScaleFuseTest, WakeEndsAReadWithoutAReport) {
    ASSERT_TRUE(run.Serve(TwoParcels(), kIntervalMs));
    HidrawScale scale;
    ASSERT_TRUE(scale.Open(run.DevicePath())) << scale.OpenFailure();
    std::uint8_t buffer[64];
    ASSERT_EQ(scale.Read(buffer, sizeof buffer).kind, HidReadResult::Report);
    // No read is waiting at this point, so the wake has to be kept for the next one. It is not
    // used up by that read either: the second read ends the same way.
    scale.Wake();
    EXPECT_EQ(scale.Read(buffer, sizeof buffer).kind, HidReadResult::Woken);
    EXPECT_EQ(scale.Read(buffer, sizeof buffer).kind, HidReadResult::Woken);
    // Opened again, the old wake is spent.
    scale.Close();
    ASSERT_TRUE(scale.Open(run.DevicePath())) << scale.OpenFailure();
    EXPECT_EQ(scale.Read(buffer, sizeof buffer).kind, HidReadResult::Report);
}

// The scale's readings as "STATUS TEXT UNIT" until `count` were read or it failed.
std::vector<std::string> ReadingsOf(HidrawScale& scale, int count) {
    // `count` limits the reports read, not the readings returned: a report that does not decode
    // uses up a turn and adds no text, so the list can be shorter.
    std::vector<std::string> readings;
    std::uint8_t buffer[64];
    for (int i = 0; i < count; ++i) {
        const HidReadResult result = scale.Read(buffer, sizeof buffer);
        if (result.kind != HidReadResult::Report) break;
        const auto reading = DecodeHidScaleReport(buffer, result.size);
        if (!reading) continue;
        // Byte 1 of the report is the status, so a stable 2.5 oz reads "4 2.5 oz" and an empty
        // scale "2 0.0 oz".
        readings.push_back(std::to_string(buffer[1]) + ' ' + reading->Text() + ' ' + reading->unit);
    }
    return readings;
}

TEST_F(HidScaleFuseTest, TheZeroReportZeroesTheScaleAndLaterLoadsReadFromThere) {
    // The load at the moment of zeroing becomes the new zero: 25 then reads 25 - 25 = 0, and the
    // later 40 reads 40 - 25 = 15, or 1.5 oz.
    ASSERT_TRUE(run.Serve({{8, Report(kStable, 25)}, {8, Report(kStable, 40)}}, kIntervalMs));
    HidrawScale scale;
    ASSERT_TRUE(scale.Open(run.DevicePath())) << scale.OpenFailure();
    EXPECT_EQ(ReadingsOf(scale, 2), (std::vector<std::string>{"4 2.5 oz", "4 2.5 oz"}));
    ASSERT_TRUE(scale.WriteReport(kHidZeroReport, sizeof kHidZeroReport));
    // Two of the 16 reports were read before the zeroing, so 14 are left. The size is asserted
    // first because front and back need a list that is not empty.
    const std::vector<std::string> after = ReadingsOf(scale, 14);
    ASSERT_EQ(after.size(), 14u);
    EXPECT_EQ(after.front(), "2 0.0 oz");
    EXPECT_EQ(after.back(), "4 1.5 oz");
}

TEST_F(HidScaleFuseTest, ANodeTheUserMayOnlyReadIsReadButTakesNoZero) {
    ASSERT_TRUE(run.Serve({{8, Report(kStable, 25)}}, kIntervalMs, NodeAccess::ReadOnly));
    HidrawScale scale;
    ASSERT_TRUE(scale.Open(run.DevicePath())) << scale.OpenFailure();
    // Open has to succeed without the right to write, and the refused write must neither end the
    // reading nor change the zero: the load still reads 2.5 oz.
    EXPECT_FALSE(scale.WriteReport(kHidZeroReport, sizeof kHidZeroReport));
    EXPECT_EQ(ReadingsOf(scale, 2), (std::vector<std::string>{"4 2.5 oz", "4 2.5 oz"}));
}

// True once thread `tid` of this process sleeps (state S: waiting in a system call).
bool Sleeping(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The line has the form "ID (NAME) STATE ...", and the name may itself hold spaces and
    // brackets, so the state is looked for two characters after the last bracket. For a thread
    // that is gone the text is empty and the answer is false.
    const std::size_t end = text.rfind(')');
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S';
}

TEST_F(HidScaleFuseTest, WakeEndsAReadWaitingForTheNextReport) {
    // Reports a second apart: the read waits in poll() for the next one, as on a hidraw node,
    // and a wake that comes while it waits must end it, not the report that follows.
    ASSERT_TRUE(run.Serve(TwoParcels(), 1000));
    HidrawScale scale;
    ASSERT_TRUE(scale.Open(run.DevicePath())) << scale.OpenFailure();
    // 0 is no thread's id and stands for a reader that has not started. The kernel's id is needed
    // because /proc lists threads by it, which std::thread's own id does not give.
    std::atomic<pid_t> readerTid{0};
    HidReadResult result;
    std::thread reader([&] {
        readerTid = gettid();
        std::uint8_t buffer[64];
        result = scale.Read(buffer, sizeof buffer);
    });
    while (readerTid == 0 || !Sleeping(readerTid)) std::this_thread::yield();
    scale.Wake();
    // The reader writes `result` without a lock, so it may be looked at only after the join.
    reader.join();
    EXPECT_EQ(result.kind, HidReadResult::Woken);
}

TEST_F(HidScaleFuseTest, MonitorShowsWhatWouldBeTypedAndTheUnplug) {
    ASSERT_TRUE(run.Serve(TwoParcels(), kIntervalMs));
    ChildProcess monitor({VANTREL_MONITOR, "--connect", "hid:0922:8009"});
    EXPECT_EQ(monitor.Wait(20s), 1);
    std::vector<std::string> lines;
    std::istringstream out(monitor.RestOfOutput());
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // The monitor prints one line for each report, ignored ones too. This must hold before
    // lines[0] and lines[4] are used.
    ASSERT_EQ(static_cast<int>(lines.size()), ReportCount(TwoParcels()));
    std::vector<std::string> typed;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = Fields(line);
        // The fields are the size, the bytes in hex, what they mean and what would be typed; the
        // last is empty for a report that types nothing.
        ASSERT_EQ(fields.size(), 4u) << line;
        if (!fields[3].empty()) typed.push_back(fields[2] + " -> " + fields[3]);
    }
    EXPECT_EQ(typed, (std::vector<std::string>{"HID stable 2.5 oz -> 2.5<Enter>",
                                               "HID stable 6.2 oz -> 6.2<Enter>"}));
    EXPECT_EQ(lines[0], "6\t03 04 0B FF 63 00\tHID stable 9.9 oz\t");
    EXPECT_EQ(lines[4], "6\t00 00 00 00 00 00\tignored\t");
    // Messages about the device go to the error output, which keeps the line count above equal to
    // the report count.
    const std::string errors = monitor.ErrorOutput();
    const std::string name = "DYMO M10 Scale (0922:8009) at " + run.DevicePath();
    EXPECT_NE(errors.find("reading the " + name + "; Ctrl+C ends"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the " + name + " is gone (unplugged?)"), std::string::npos) << errors;
}

TEST_F(HidScaleFuseTest, MonitorEndsCleanlyOnCtrlC) {
    // 10000 reports at 5 ms last about 50 s, longer than both waits below, so the signal ends the
    // monitor and not the unplug, which would give status 1.
    ASSERT_TRUE(run.Serve({{10000, Report(kAtZero, 0)}}, kIntervalMs));
    ChildProcess monitor({VANTREL_MONITOR, "--connect", "hid:" + run.DevicePath()});
    // Waiting for a first line makes sure the monitor is already reading when the signal comes.
    EXPECT_EQ(Fields(monitor.ReadLine(10s))[2], "HID stable 0.0 oz");
    monitor.Signal(SIGINT);
    EXPECT_EQ(monitor.Wait(10s), 0) << monitor.ErrorOutput();
}

TEST_F(HidScaleFuseTest, RefusedOpenNamesTheDeviceAndTheFix) {
    ASSERT_TRUE(run.Serve(TwoParcels(), kIntervalMs, NodeAccess::Refused));
    ChildProcess monitor({VANTREL_MONITOR, "--connect", "hid:0922:8009"});
    EXPECT_EQ(monitor.Wait(10s), 1);
    const std::string errors = monitor.ErrorOutput();
    // The name comes from sysfs, so the message can give it although the node itself cannot be
    // opened.
    EXPECT_NE(errors.find("cannot open the HID scale DYMO M10 Scale (0922:8009) at " +
                          run.DevicePath() + ": permission denied"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("70-vantrel-hid-scales.rules"), std::string::npos) << errors;
}

TEST_F(HidScaleFuseTest, AnotherHidDeviceIsNotTakenForAScale) {
    // Sysfs still lists a scale's descriptor for this node while the node serves a keyboard's, so
    // the refusal has to come from what the opened device says.
    ASSERT_TRUE(run.Serve(TwoParcels(), kIntervalMs, NodeAccess::ReadWrite, KeyboardDescriptor()));
    HidrawScale scale;
    EXPECT_FALSE(scale.Open(run.DevicePath()));
    EXPECT_EQ(scale.OpenFailure(), "the HID device 0922:8009 at " + run.DevicePath() +
                                       " is not a scale: its report descriptor names no Scales "
                                       "collection (usage page 0x8D)");
}

TEST_F(HidScaleFuseTest, MonitorSaysWhenNoSuchScaleIsPluggedIn) {
    // Nothing is served here: the run's sysfs entry alone, 0922:8009, is there to be compared and
    // does not match.
    ChildProcess monitor({VANTREL_MONITOR, "--connect", "hid:0eb8:f000"});
    EXPECT_EQ(monitor.Wait(10s), 1);
    EXPECT_NE(monitor.ErrorOutput().find("no HID scale 0eb8:f000 is plugged in"),
              std::string::npos);
}

// Its reports say what it weighs: the search names it without opening it or trying a setting.
TEST_F(HidScaleFuseTest, MonitorFindNamesTheHidScaleAtOnce) {
    ASSERT_TRUE(run.Serve(TwoParcels(), kIntervalMs));
    ChildProcess monitor({VANTREL_MONITOR, "--find", "--connect", "hid:0922:8009"});
    EXPECT_EQ(monitor.Wait(10s), 0) << monitor.ErrorOutput();
    EXPECT_EQ(monitor.RestOfOutput(),
              "DYMO M10 Scale (0922:8009): a USB scale. Its reports say what it weighs, so there "
              "is nothing to try.\n"
              "found: hid:0922:8009 HID\n");
}

TEST_F(HidScaleFuseTest, MonitorFindSaysWhenNoSuchScaleIsPluggedIn) {
    // The second path exists on the system but has no entry in the run's sysfs folder, so being a
    // device file is not enough.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hid:0eb8:f000", "no HID scale 0eb8:f000 is plugged in"},
        {"hid:/dev/null", "no HID scale is listed at /dev/null"},
    };
    for (const auto& [device, message] : cases) {
        ChildProcess monitor({VANTREL_MONITOR, "--find", "--connect", device});
        EXPECT_EQ(monitor.Wait(10s), 1) << device;
        // The output is the same whatever the reason, which goes to the error output.
        EXPECT_EQ(monitor.RestOfOutput(), "found: nothing\n") << device;
        EXPECT_NE(monitor.ErrorOutput().find(message), std::string::npos) << monitor.ErrorOutput();
    }
}

// This stands outside the fixture because the arguments alone are refused; it needs no scale and
// also runs where /dev/fuse is missing.
TEST(HidMonitorOptions, RefusesWhatDoesNotGoWithAHidScale) {
    const std::vector<std::vector<std::string>> lines = {
        {"--connect", "hid:"},
        {"--connect", "hid:0922:8009", "--port", "1"},
        {"--connect", "hid:0922:8009", "--type"},
        {"--connect", "hid:0922:8009", "reading.txt"},
        {"--connect"},
    };
    // Each line is copied because the program's path is put in front of it.
    for (std::vector<std::string> line : lines) {
        line.insert(line.begin(), VANTREL_MONITOR);
        ChildProcess monitor(line);
        // Status 2 means wrong usage, apart from the 1 for a scale that cannot be found, opened or
        // read any more.
        EXPECT_EQ(monitor.Wait(10s), 2) << line.back();
        EXPECT_NE(monitor.ErrorOutput().find("Usage: vantrel-monitor"), std::string::npos);
    }
}

}  // namespace
}  // namespace vantrel::test
