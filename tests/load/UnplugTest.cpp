// The scale unplugged in the middle of a burst, again and again, with the real program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "VantrelProcess.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kUnplugs = 20;
// An open port has two threads of its own: the reader and the writer of requests.
constexpr int kPortThreads = 2;

TEST(Unplug, MidBurstTwentyTimesEachGivesOneMessageAClosedWindowAndNoThreadLeft) {
    VantrelProcess vantrel;
    vantrel.WriteProfile({{"ScaleComPort", std::to_string(VantrelProcess::kPort - 1)},
                          {"ScaleComBaud", std::to_string(VantrelProcess::kBaud115200)}});
    vantrel.Start();
    ASSERT_EQ(vantrel.WaitForStartUp(), 0);
    ASSERT_TRUE(vantrel.WaitForDump("portOpen", "1", 5s)) << vantrel.DumpText();
    vantrel.FocusCapture();
    const int openThreads = vantrel.ThreadCount();
    const std::size_t namedWindows = vantrel.MessageWindows().size();

    // A burst long enough to be typed for a while after the far end has gone.
    const std::string burst(4000, 'w');
    std::unique_ptr<SparePty> device;
    for (int round = 1; round <= kUnplugs; ++round) {
        SCOPED_TRACE("unplug " + std::to_string(round));
        const std::size_t typedBefore = vantrel.capture().Text().size();
        // Half the burst, and the rest once typing is under way, so that the far end goes
        // while the program is typing and more is waiting in the line.
        const std::string half = burst.substr(0, burst.size() / 2);
        auto write = [&](const std::string& bytes) {
            if (device == nullptr)
                vantrel.scale().Write(bytes);
            else
                device->Write(bytes);
        };
        write(half);
        vantrel.capture().WaitForText(typedBefore + 100, 3s);
        write(half);
        if (device == nullptr)
            vantrel.scale().Unplug();
        else
            device.reset();

        std::string message;
        ASSERT_TRUE(vantrel.DismissMessage(5s, &message)) << "no message about the lost port";
        EXPECT_NE(message.find("COM" + std::to_string(VantrelProcess::kPort)), std::string::npos)
            << message;
        // Exactly one: no second message follows the first.
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(vantrel.Message(), "");
        EXPECT_EQ(vantrel.MessageWindows().size(), namedWindows);
        ASSERT_TRUE(vantrel.WaitForDump("button", "Open", 3s));
        const std::size_t typedOfBurst = vantrel.capture().Text().size() - typedBefore;
        EXPECT_GT(typedOfBurst, 0u);
        EXPECT_LT(typedOfBurst, burst.size()) << "the port went only after the burst";
        std::printf("unplug %d: %zu of %zu burst bytes typed before the port went, threads %d\n",
                    round, typedOfBurst, burst.size(), vantrel.ThreadCount());
        EXPECT_EQ(vantrel.Dump().at("portOpen"), "0");
        EXPECT_EQ(vantrel.Dump().at("portListEnabled"), "1");
        EXPECT_EQ(vantrel.Dump().at("baudListEnabled"), "1");
        EXPECT_EQ(vantrel.WaitForThreadCount(openThreads - kPortThreads, 2s),
                  openThreads - kPortThreads)
            << "a thread of the port is still there";

        // Plugged in again: the same port number now leads to a fresh device.
        device = std::make_unique<SparePty>();
        vantrel.scale().Relink(device->slavePath());
        vantrel.ClickOpenClose();
        ASSERT_TRUE(vantrel.WaitForDump("portOpen", "1", 3s)) << "the next Open failed";
        EXPECT_EQ(vantrel.WaitForThreadCount(openThreads, 2s), openThreads);
        vantrel.FocusCapture();
        const std::size_t before = vantrel.capture().Text().size();
        device->Write("ok" + std::to_string(round) + "\r");
        const std::string typed =
            vantrel.capture().WaitForText(before + 3 + std::to_string(round).size(), 3s);
        EXPECT_EQ(typed.substr(before), "ok" + std::to_string(round) + "\r")
            << "the reopened port does not type";
    }
    EXPECT_TRUE(vantrel.Running());
}

}  // namespace
}  // namespace vantrel::test
