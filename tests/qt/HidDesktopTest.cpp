// The real program with a USB HID scale served by FUSE: listed by its name, reopened from the
// profile, each settled parcel typed once into the focused window, and the unplug told.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HidOunceReport.h"
#include "HidScaleDesktop.h"
#include "tray/TrayMenu.h"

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
    // A click at `dx` from the window's left, halfway down: the port list at 90, the button
    // at its width less 30.
    bool ClickAt(const Geometry& window, int dx) {
        return session.Xdotool("mousemove " + std::to_string(window.x + dx) + " " +
                               std::to_string(window.y + window.height / 2) +
                               " mousedown 1 sleep 0.1 mouseup 1");
    }
    // Before its plug-in the scale is not in sysfs either: its folder waits beside the root's.
    void SetListed(bool listed) {
        const std::filesystem::path node = scale.root() + "/sys/class/hidraw/hidraw0";
        const std::filesystem::path aside = scale.root() + "/hidraw0.unplugged";
        std::filesystem::rename(listed ? aside : node, listed ? node : aside);
    }
    // The window restored from the tray and the awaited scale closed.
    void RestoreAndClose(Geometry& window) {
        ASSERT_TRUE(RestoreByDoubleClick(window));
        ASSERT_TRUE(ClickAt(window, window.width - 30));
        ASSERT_TRUE(WaitForUi({{"portOpen", "0"}})) << ReadFile(dumpFile());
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
        return Ui()["notice"].starts_with(
            "The HID scale DYMO M10 Scale (0922:8009) is gone (unplugged?): ");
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
    EXPECT_TRUE(WaitForUi(
        {{"notice",
          "The HID scale DYMO M10 Scale (0922:8009) is plugged in; it is read from now on."}}))
        << ReadFile(dumpFile());
    EXPECT_TRUE(TypedIs("2.5 oz\n6.2 oz\n4.0 oz\n")) << Typed();
    EXPECT_EQ(Ui()["portOpen"], "1");
}

TEST_F(HidDesktop, OnTheTimerTheSettledWeightIsTypedAtEachTickAndAMovingOneOnceItSettles) {
    using test::kHidMoving, test::kHidStable;
    ASSERT_TRUE(scale.Serve({{1, HidOunceReport(kHidStable, 99)},
                             {25, HidOunceReport(kHidStable, 25)},
                             {12, HidOunceReport(kHidMoving, 40)},
                             {3, HidOunceReport(kHidStable, 40)}},
                            kIntervalMs));
    WriteProfile("HidScale=0922:8009:DYM0123456\nAfterReading=1\nAskScale=1\nAskIntervalMs=200\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}})) << ReadFile(dumpFile());
    scale.WaitForUnplug();
    ASSERT_TRUE(WaitFor([&] { return Ui()["notice"].find("is gone") != std::string::npos; }));
    // 500 ms of a parcel lying still: a tick every 200 ms types it again. The tick that falls
    // in the 240 ms of motion waits for the weight to settle; none types a weight in motion.
    std::istringstream typed(Typed());
    std::vector<std::string> lines;
    for (std::string line; std::getline(typed, line);) lines.push_back(line);
    const auto firstMoved = std::find(lines.begin(), lines.end(), "4.0 oz");
    const auto still = std::count(lines.begin(), firstMoved, "2.5 oz");
    EXPECT_GE(still, 2) << Typed();
    EXPECT_LE(still, 3) << Typed();
    EXPECT_EQ(firstMoved - lines.begin(), still) << Typed();
    ASSERT_NE(firstMoved, lines.end()) << Typed();
    EXPECT_EQ(std::count(firstMoved, lines.end(), "4.0 oz"), lines.end() - firstMoved) << Typed();
}

TEST_F(HidDesktop, ZeroFromTheTrayMenuReachesTheScaleAndTheNextParcelWeighsFromThere) {
    using test::kHidMoving, test::kHidStable;
    // A crate of 2.5 oz stays on until the scale is zeroed; a parcel of 4.0 oz is put on it.
    ASSERT_TRUE(scale.Serve({{1, HidOunceReport(kHidStable, 99)},
                             {0, HidOunceReport(kHidStable, 25)},
                             {5, HidOunceReport(kHidStable, 25)},
                             {3, HidOunceReport(kHidMoving, 50)},
                             {8, HidOunceReport(kHidStable, 65)}},
                            kIntervalMs));
    ASSERT_TRUE(session.StartTrayHost());
    WriteProfile("HidScale=0922:8009:DYM0123456\nAfterReading=1\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}})) << ReadFile(dumpFile());
    ASSERT_TRUE(TypedIs("2.5 oz\n")) << Typed();
    ChooseTrayMenuItem(static_cast<int>(TrayMenuPosition(kCmdZero)));
    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(scale.root() + "/server.out").find("zeroed 25") != std::string::npos;
    })) << ReadFile(scale.root() + "/server.out");
    ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    scale.WaitForUnplug();
    EXPECT_TRUE(TypedIs("2.5 oz\n4.0 oz\n")) << Typed();
}

TEST_F(HidDesktop, TheChosenScaleNotPluggedInStaysChosenAndIsListedOncePluggedIn) {
    SetListed(false);
    ASSERT_TRUE(session.StartTrayHost());
    WriteProfile("HidScale=0922:8009:DYM0123456\nHidScaleName=DYMO M10 Scale (0922:8009)\n");
    StartVantrel();
    const std::string awaited =
        "The HID scale DYMO M10 Scale (0922:8009) is not plugged in. It is read as soon as it is; "
        "until then nothing is typed.";
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}, {"notice", awaited}}))
        << ReadFile(dumpFile());
    Geometry window;
    RestoreAndClose(window);
    // Open again: the scale is awaited again, no serial port is tried.
    ASSERT_TRUE(ClickAt(window, window.width - 30));
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}})) << ReadFile(dumpFile());
    EXPECT_EQ(Ui()["message"], "");
    EXPECT_EQ(Ui()["notice"], awaited);
    RestoreAndClose(window);

    using test::kHidAtZero;
    SetListed(true);
    ASSERT_TRUE(scale.Serve({{400, HidOunceReport(kHidAtZero, 0)}}, kIntervalMs));
    ASSERT_TRUE(ClickAt(window, 90));
    ASSERT_TRUE(WaitForUi({{"portPopup", "1"}})) << "the port list did not open";
    const std::string dump = ReadFile(dumpFile());
    EXPECT_NE(dump.find("\nport=DYMO M10 Scale (0922:8009)\n"), std::string::npos) << dump;
    EXPECT_EQ(std::stoi(Ui()["portSelected"]), std::stoi(Ui()["ports"]) - 1) << dump;
    session.Xdotool("key Escape");
}

TEST_F(HidDesktop, AScaleThatCannotBeOpenedNamesTheDeviceAndTheFix) {
    ASSERT_TRUE(scale.Serve(TwoParcels(), kIntervalMs, test::NodeAccess::Refused));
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
