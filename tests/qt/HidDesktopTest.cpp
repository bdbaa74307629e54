// The real program with a USB HID scale served by FUSE: listed by its name, reopened from the
// profile, each settled parcel typed once into the focused window, and the unplug told.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "HidOunceReport.h"
#include "HidScaleDesktop.h"

namespace vantrel::desktoptest {
namespace {

using test::HidOunceReport;
using test::ReportBytes;
using test::ScriptStep;

constexpr int kIntervalMs = 20;

class HidDesktop : public HidScaleDesktop {
  protected:
    // When the server sent report `index` (counted from 1), on the steady clock.
    std::chrono::nanoseconds ReportSent(int index) {
        std::istringstream out(ReadFile(scale.root() + "/server.out"));
        std::string word;
        int n = 0;
        long long ns = 0;
        while (out >> word >> n >> ns) {
            if (n == index) return std::chrono::nanoseconds(ns);
        }
        return {};
    }
    static std::chrono::nanoseconds Now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};

// A stale weight, an empty scale, a parcel of 2.5 oz settling and taken off, one of 6.2 oz.
std::vector<ScriptStep> TwoParcels() {
    using test::kHidAtZero, test::kHidMoving, test::kHidStable;
    return {{1, HidOunceReport(kHidStable, 99)}, {3, HidOunceReport(kHidAtZero, 0)},
            {2, HidOunceReport(kHidMoving, 27)}, {8, HidOunceReport(kHidStable, 25)},
            {3, HidOunceReport(kHidAtZero, 0)},  {2, HidOunceReport(kHidMoving, 58)},
            {8, HidOunceReport(kHidStable, 62)}};
}
// The first settled report of the second parcel, counted from 1.
constexpr int kSecondParcelSettles = 1 + 3 + 2 + 8 + 3 + 2 + 1;

TEST_F(HidDesktop, ListsTheScaleTypesEachParcelOnceAndReadsItAgainAfterAnUnplug) {
    ASSERT_TRUE(scale.Serve(TwoParcels(), kIntervalMs));
    WriteProfile("HidScale=0922:8009:DYM0123456\nAfterReading=1\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}})) << ReadFile(dumpFile());
    const std::string dump = ReadFile(dumpFile());
    EXPECT_NE(dump.find("\nport=DYMO M10 Scale (0922:8009)\n"), std::string::npos) << dump;
    EXPECT_EQ(std::stoi(Ui()["portSelected"]), std::stoi(Ui()["ports"]) - 1) << dump;

    EXPECT_TRUE(TypedIs("2.5 oz\n6.2 oz\n")) << Typed();
    const auto seen = Now();
    std::printf(
        "settled report to the typed parcel, seen by the test: %.1f ms\n",
        std::chrono::duration<double, std::milli>(seen - ReportSent(kSecondParcelSettles)).count());
    scale.WaitForUnplug();
    EXPECT_TRUE(WaitFor([&] {
        return Ui()["notice"].starts_with("the DYMO M10 Scale (0922:8009) at " +
                                          scale.DevicePath() + " is gone");
    })) << ReadFile(dumpFile());
    EXPECT_EQ(Typed(), "2.5 oz\n6.2 oz\n");
    EXPECT_EQ(Ui()["message"], "");

    // Plugged in again with the last parcel still on it: read again, that parcel not typed twice.
    using test::kHidAtZero, test::kHidMoving, test::kHidStable;
    ASSERT_TRUE(scale.Serve({{8, HidOunceReport(kHidStable, 62)},
                             {3, HidOunceReport(kHidAtZero, 0)},
                             {2, HidOunceReport(kHidMoving, 40)},
                             {8, HidOunceReport(kHidStable, 40)}},
                            kIntervalMs));
    EXPECT_TRUE(WaitForUi({{"notice", "the DYMO M10 Scale (0922:8009) is back"}}))
        << ReadFile(dumpFile());
    EXPECT_TRUE(TypedIs("2.5 oz\n6.2 oz\n4.0 oz\n")) << Typed();
    EXPECT_EQ(Ui()["portOpen"], "1");
}

TEST_F(HidDesktop, AScaleThatCannotBeOpenedNamesTheDeviceAndTheFix) {
    ASSERT_TRUE(scale.Serve(TwoParcels(), kIntervalMs, /*refuseOpen=*/true));
    WriteProfile("HidScale=0922:8009:DYM0123456\n");
    StartTextWindow();
    StartVantrel();
    // The message's lines after its first follow that line in the dump.
    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(dumpFile()).find("permission denied") != std::string::npos;
    })) << ReadFile(dumpFile());
    const std::string message = ReadFile(dumpFile());
    EXPECT_NE(message.find(scale.DevicePath()), std::string::npos) << message;
    EXPECT_NE(message.find("70-vantrel-hid-scales.rules"), std::string::npos) << message;
    EXPECT_EQ(Ui()["portOpen"], "0");
}

}  // namespace
}  // namespace vantrel::desktoptest
