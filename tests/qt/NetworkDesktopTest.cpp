// The real program with its scale on the network: ser2net on loopback in front of a
// pseudo-terminal, COM port control setting the line's rate, readings typed into the focused
// window, and a server stopped and started again without a reading lost or typed twice.
#include <gtest/gtest.h>
#include <termios.h>

#include <string>
#include <thread>

#include "PtyPort.h"
#include "Ser2netRun.h"
#include "VantrelDesktop.h"
#include "keys/LineUnderWay.h"

namespace vantrel::desktoptest {
namespace {

class NetworkDesktop : public VantrelDesktop {};

speed_t LineSpeed(const test::Pty& pty) {
    termios t{};
    tcgetattr(pty.master(), &t);
    return cfgetospeed(&t);
}

TEST_F(NetworkDesktop, TypesReadingsFromTheNetworkAndSurvivesAServerRestart) {
    test::Pty scale(test::Pty::Line::Raw);
    test::Ser2netRun server(scale.slavePath(), true);
    ASSERT_TRUE(server.Start());
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    // 2400 baud is the list's second entry.
    WriteProfile("ScaleComBaud=1\nScaleOnNetwork=1\nNetworkHost=127.0.0.1\nNetworkPort=" +
                 std::to_string(server.port()) +
                 "\nNetworkComPortControl=1\nTypeWhat=1\nReadingTemplate={value}{enter}\n"
                 "DecimalMark=1\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"portSelected", "20"}})) << ReadFile(dumpFile());
    EXPECT_TRUE(WaitFor([&] { return LineSpeed(scale) == B2400; }));
    // The scale prints after a silence: bytes at once after the opening may end a line begun
    // before it, and are no reading.
    std::this_thread::sleep_for(kLineUnderWayWindow + 64 * kSlowestByteTime);

    ASSERT_NO_THROW(scale.Write("ST,+00001.50  g\r\n"));
    EXPECT_TRUE(TypedIs("1.50\n")) << Typed();
    server.Stop();
    EXPECT_TRUE(WaitForUi({{"notice", "Connection to " + address +
                                          " lost: closed by the other side; connecting again"}}))
        << ReadFile(dumpFile());
    // Sent while the server is gone: the line keeps it until the server reads again.
    ASSERT_NO_THROW(scale.Write("ST,+00002.50  g\r\n"));
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(WaitForUi({{"notice", "Connected again to " + address}})) << ReadFile(dumpFile());
    EXPECT_TRUE(WaitFor([&] { return LineSpeed(scale) == B2400; }));
    ASSERT_NO_THROW(scale.Write("ST,+00003.50  g\r\n"));
    EXPECT_TRUE(TypedIs("1.50\n2.50\n3.50\n")) << Typed();
    EXPECT_EQ(Ui()["portOpen"], "1");
    EXPECT_EQ(Ui()["message"], "");
}

// The simulator in its request mode behind a raw TCP server: the timer's requests reach it
// over the network and every answer is typed once, a line at a time.
TEST_F(NetworkDesktop, TheTimerAsksTheScaleOverTheNetwork) {
    const std::string device =
        StartSimDevice({"--format", "and", "--weight", "100", "--on-request"});
    ASSERT_FALSE(device.empty());
    test::Ser2netRun server(device, false);
    ASSERT_TRUE(server.Start());
    WriteProfile(
        "ScaleOnNetwork=1\nNetworkHost=127.0.0.1\nNetworkPort=" + std::to_string(server.port()) +
        "\nAskScale=1\nAskIntervalMs=200\nAskRequestPreset=0\nTypeAtLineEnd=1\n"
        "TypeWhat=1\nReadingTemplate={value}{enter}\nDecimalMark=1\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}})) << ReadFile(dumpFile());
    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(session.output("sim")).find("request 3") != std::string::npos;
    })) << ReadFile(session.output("sim"));
    EXPECT_TRUE(WaitFor([&] { return Typed().starts_with("100.00\n100.00\n100.00\n"); }))
        << Typed();
    // Nothing but whole readings: every line typed so far is one answer.
    std::string typed = Typed();
    typed.erase(typed.rfind('\n') + 1);
    std::string whole;
    while (whole.size() < typed.size()) whole += "100.00\n";
    EXPECT_EQ(typed, whole);
}

}  // namespace
}  // namespace vantrel::desktoptest
