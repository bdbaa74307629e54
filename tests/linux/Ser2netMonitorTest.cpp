// vantrel-monitor --connect through Debian's ser2net on loopback, with a scale on a
// pseudo-terminal behind it: raw and with COM port control, the rate that control sets, and a
// device server stopped and started again without a reading lost or shown twice.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "PtyPort.h"
#include "Ser2netRun.h"
#include "SimBehindSer2net.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// The reading column of one monitor line ("A&D stable 12.34 g"), or the whole line.
std::string ReadingOf(const std::string& line) {
    const std::size_t last = line.rfind('\t');
    return last == std::string::npos ? line : line.substr(last + 1);
}

// Monitor lines until one shows `reading`; false when ten seconds pass without it.
bool WaitForReading(ChildProcess& monitor, const std::string& reading,
                    std::vector<std::string>* seen = nullptr) {
    for (std::string line = monitor.ReadLine(10s); !line.empty(); line = monitor.ReadLine(10s)) {
        if (seen != nullptr) seen->push_back(ReadingOf(line));
        if (ReadingOf(line).find(reading) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> MonitorArgs(const Ser2netRun& server, std::vector<std::string> more) {
    std::vector<std::string> argv = {VANTREL_MONITOR, "--connect", server.Uri()};
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
}

// The rate ser2net has set on the pseudo-terminal, read from the end the test holds.
speed_t LineSpeed(const Pty& pty) {
    termios t{};
    tcgetattr(pty.master(), &t);
    return cfgetospeed(&t);
}

bool WaitForSpeed(const Pty& pty, speed_t wanted) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (LineSpeed(pty) != wanted) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

struct SimCase {
    const char* name;
    bool rfc2217;
    const char* simLine;                   // the scale's own rate and framing
    std::vector<std::string> monitorLine;  // what the monitor asks of the line
    bool readsTheScale;                    // the printout comes through exactly
};

void PrintTo(const SimCase& c, std::ostream* os) {
    *os << c.name;
}

class Ser2netSimTest : public ::testing::TestWithParam<SimCase> {};

TEST_P(Ser2netSimTest, TheMonitorReadsWhatTheLineWouldGive) {
    const SimCase& c = GetParam();
    SimBehindSer2net scale({SCALE_SIM_BINARY, "--format", "and", "--weight", "12.34", "--interval",
                            "200", "--line", c.simLine});
    ASSERT_TRUE(scale.Start(c.rfc2217)) << scale.failure();
    Ser2netRun& server = scale.server();
    ChildProcess monitor(MonitorArgs(server, c.monitorLine));
    EXPECT_NE(monitor.ReadLine(10s, ChildProcess::Err).find("reading " + server.Uri()),
              std::string::npos);
    std::vector<std::string> lines;
    for (int i = 0; i < 3; ++i) lines.push_back(monitor.ReadLine(10s));
    monitor.Signal(SIGTERM);
    EXPECT_EQ(monitor.Wait(5s), 0);
    for (const std::string& line : lines) {
        if (c.readsTheScale) {
            EXPECT_EQ(line,
                      "17\tST,+00012.34  g<13><10>\tST,+00012.34  g<Enter>\tA&D stable 12.34 g");
        } else {
            EXPECT_FALSE(line.empty());
            EXPECT_EQ(line.find("12.34"), std::string::npos) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Ser2netSimTest,
                         ::testing::Values(SimCase{"raw TCP", false, "9600,8N1", {}, true},
                                           SimCase{"COM port control at the scale's 2400 baud",
                                                   true,
                                                   "2400,8N1",
                                                   {"--baud", "2400"},
                                                   true},
                                           SimCase{
                                               "COM port control at 9600 baud to a 2400 baud scale",
                                               true,
                                               "2400,8N1",
                                               {"--baud", "9600"},
                                               false}));

TEST(Ser2netLine, TheRateAskedForReachesThePseudoTerminal) {
    Pty pty(Pty::Line::Raw);
    Ser2netRun server(pty.slavePath(), true);
    ASSERT_TRUE(server.Start());
    ChildProcess monitor(MonitorArgs(server, {"--baud", "4800", "--line", "7E1"}));
    EXPECT_TRUE(WaitForSpeed(pty, B4800)) << "speed code " << LineSpeed(pty);
    pty.Write("ST,+00001.25  g\r\n");
    EXPECT_TRUE(WaitForReading(monitor, "A&D stable 1.25 g"));
}

struct DropCase {
    const char* name;
    bool rfc2217;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class Ser2netDropTest : public ::testing::TestWithParam<DropCase> {};

std::string Reading(int n) {
    char line[32];
    std::snprintf(line, sizeof line, "ST,+%05d.00  g\r\n", n);
    return line;
}

// Readings 1 to 3 before the server stops, 4 to 6 while it is gone (the line keeps them), 7 to
// 9 after it is back: each is shown once, in order.
TEST_P(Ser2netDropTest, EveryReadingOnceAcrossAServerRestart) {
    Pty pty(Pty::Line::Raw);
    Ser2netRun server(pty.slavePath(), GetParam().rfc2217);
    ASSERT_TRUE(server.Start());
    ChildProcess monitor(MonitorArgs(server, {"--baud", "4800"}));
    ASSERT_NE(monitor.ReadLine(10s, ChildProcess::Err).find("reading"), std::string::npos);
    if (GetParam().rfc2217) {
        ASSERT_TRUE(WaitForSpeed(pty, B4800));
    }
    std::vector<std::string> seen;
    for (int n = 1; n <= 3; ++n) {
        pty.Write(Reading(n));
        ASSERT_TRUE(WaitForReading(monitor, "stable " + std::to_string(n) + ".00 g", &seen));
    }
    server.Stop();
    EXPECT_NE(monitor.ReadLine(10s, ChildProcess::Err).find("lost"), std::string::npos);
    for (int n = 4; n <= 6; ++n) pty.Write(Reading(n));
    const auto restarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(server.Start());
    const std::string back = monitor.ReadLine(40s, ChildProcess::Err);
    const auto reconnected = std::chrono::steady_clock::now();
    EXPECT_EQ(back,
              "vantrel-monitor: Connected again to 127.0.0.1:" + std::to_string(server.port()));
    std::printf("reconnection after the server came back: %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(reconnected - restarted)
                        .count()));
    // A restarted server opens the line at its own default; the settings are sent again.
    if (GetParam().rfc2217) {
        EXPECT_TRUE(WaitForSpeed(pty, B4800));
    }
    for (int n = 7; n <= 9; ++n) pty.Write(Reading(n));
    EXPECT_TRUE(WaitForReading(monitor, "stable 9.00 g", &seen));
    monitor.Signal(SIGTERM);
    EXPECT_EQ(monitor.Wait(5s), 0);
    std::string shown;
    for (const std::string& s : seen) shown += s + "; ";
    EXPECT_EQ(shown,
              "A&D stable 1.00 g; A&D stable 2.00 g; A&D stable 3.00 g; A&D stable 4.00 g; A&D "
              "stable 5.00 g; A&D stable 6.00 g; A&D stable 7.00 g; A&D stable 8.00 g; A&D "
              "stable 9.00 g; ");
    EXPECT_EQ(monitor.ErrorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Ser2netDropTest,
                         ::testing::Values(DropCase{"raw TCP", false},
                                           DropCase{"COM port control", true}));

}  // namespace
}  // namespace vantrel::test
