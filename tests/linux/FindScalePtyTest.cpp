// vantrel-monitor --find against the simulator on pseudo-terminals, among a silent and a noisy
// port: the last line names the scale's port, rate, framing and family, and a port opened with
// them then receives its readings exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LinuxSerialPlatform.h"
#include "ReceivedBytes.h"
#include "ScaleFormats.h"
#include "ScaleSimRun.h"
#include "serial/CComPort.h"
#include "serial/ScaleRequest.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kScalePort = 4;

struct FindCase {
    const char* name;
    std::vector<std::string> simOptions;
    const char* found;    // the last line
    const char* request;  // "" for a scale that prints by itself
};

class FindScalePtyTest : public ::testing::TestWithParam<FindCase> {
  protected:
    FindScalePtyTest() {
        port.owner = &received;
        port.onData = &ReceivedBytes::OnData;
    }
    ~FindScalePtyTest() override { port.Close(); }

    // The scale as COM4, COM1 and COM3 silent, COM2 sending noise.
    void StartSim(const std::vector<std::string>& options) {
        std::vector<std::string> argv = {
            SCALE_SIM_BINARY, "--port", "4",        "--silent-port", "1", "--noise-port", "2",
            "--silent-port",  "3",      "--weight", "12.34"};
        argv.insert(argv.end(), options.begin(), options.end());
        ASSERT_TRUE(sim.Start(argv, 4));
    }
    // Runs the search; its lines, the exit status last.
    std::vector<std::string> Find(const std::string& ports) {
        ChildProcess monitor({VANTREL_MONITOR, "--find", "--ports", ports});
        std::vector<std::string> lines;
        for (std::string line = monitor.ReadLine(120s); !line.empty();
             line = monitor.ReadLine(120s)) {
            lines.push_back(line);
        }
        lines.push_back(std::to_string(monitor.Wait(10s)));
        return lines;
    }

    ScaleSimRun sim;  // before the port: it outlives the port's opening
    LinuxSerialPlatform platform;
    CComPort port{platform};
    ReceivedBytes received;
};

TEST_P(FindScalePtyTest, FindsTheScaleAndItsReadingsThenArriveExactly) {
    const FindCase& c = GetParam();
    StartSim(c.simOptions);
    const std::vector<std::string> lines = Find("1,2,3,4");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "0");
    ASSERT_EQ(lines[lines.size() - 2], c.found);

    // Open the port as the result says and read two readings.
    std::istringstream found(c.found);
    std::string word, portName, framing;
    std::uint32_t baud = 0;
    found >> word >> portName >> baud >> framing;
    LineSettings line;
    ASSERT_TRUE(LineSettings::ParseFraming(framing, line));
    port.SetLineSettings(line);
    port.SetChunkAtLineEnd(true);  // a scale printing without a pause leaves no silence
    if (*c.request != '\0') port.SetRequest(c.request, 0);
    ASSERT_EQ(port.Open(kScalePort, baud), 1) << port.openFailure;
    if (*c.request != '\0') port.AskNow();
    std::string format;
    for (std::size_t i = 0; i + 1 < c.simOptions.size(); ++i) {
        if (c.simOptions[i] == "--format") format = c.simOptions[i + 1];
    }
    const std::string reading = scalesim::FormatReading(format, {12.34, 0, true});
    const std::string got = received.WaitFor(reading.size());
    EXPECT_EQ(got.substr(0, reading.size()), reading);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, FindScalePtyTest,
    ::testing::Values(FindCase{"and_2400_7E1_prints",
                               {"--format", "and", "--line", "2400,7E1", "--continuous"},
                               "found: COM4 2400 7E1 A&D",
                               ""},
                      FindCase{"sbi_1200_7O1_on_request",
                               {"--format", "sbi", "--line", "1200,7O1", "--on-request"},
                               "found: COM4 1200 7O1 Sartorius",
                               "\x1BP\r\n"},
                      FindCase{"sics_9600_8N1_on_request",
                               {"--format", "sics", "--line", "9600,8N1", "--on-request"},
                               "found: COM4 9600 8N1 MT-SICS",
                               "SI\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// An A&D balance at 9600 8N1 printing every 3 s, longer than a listen lasts.
class SlowScalePtyTest : public FindScalePtyTest {
  protected:
    void StartSlowScale() {
        StartSim({"--format", "and", "--line", "9600,8N1", "--interval", "3000"});
    }
    // Found at its own setting as printing by itself: no request named.
    static void ExpectFoundByItself(const std::vector<std::string>& lines) {
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), "0");
        EXPECT_EQ(lines[lines.size() - 2], "found: COM4 9600 8N1 A&D");
        for (const std::string& line : lines) EXPECT_NE(line.rfind("asks:", 0), 0u) << line;
    }
};

// The first listen hears one line, which may have been the rest of a longer one: the search
// listens at that rate for as long as two of the scale's lines take.
TEST_F(SlowScalePtyTest, OneLineHeardWhileListeningIsFollowedUp) {
    StartSlowScale();
    ExpectFoundByItself(Find("1,2,3,4"));
}

// The port held until the scale printed: the search's first listen falls in the scale's pause,
// and its next line comes while the search asks. That line is not taken for an answer.
TEST_F(SlowScalePtyTest, ALineThatComesWhileAskingIsNoAnswer) {
    StartSlowScale();
    port.SetChunkAtLineEnd(true);
    ASSERT_EQ(port.Open(kScalePort, 9600), 1) << port.openFailure;
    const std::string reading = scalesim::FormatReading("and", {12.34, 0, true});
    ASSERT_EQ(received.WaitFor(reading.size()), reading);
    port.Close();
    const std::vector<std::string> lines = Find("1,2,3,4");
    ExpectFoundByItself(lines);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.rfind("COM4 ", 0) == 0 &&
                                      line.find(" ask ") != std::string::npos &&
                                      line.find("came by itself") != std::string::npos;
                           }),
              lines.end());
}

class FindNothingPtyTest : public FindScalePtyTest {};

TEST_F(FindNothingPtyTest, ASilentAndANoisyPortFindNothing) {
    StartSim({"--format", "and", "--line", "2400,7E1", "--continuous"});
    const std::vector<std::string> lines = Find("1,2");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "1");
    EXPECT_EQ(lines[lines.size() - 2], "found: nothing");
    for (const std::string& line : lines) {
        // The noisy port is listened to, never asked.
        EXPECT_FALSE(line.rfind("COM2 ", 0) == 0 && line.find(" ask ") != std::string::npos)
            << line;
    }
}

}  // namespace
}  // namespace vantrel::test
