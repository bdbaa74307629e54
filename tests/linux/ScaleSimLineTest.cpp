// The simulator on pseudo-terminals against the receiving port: the right settings read every
// reading exactly, wrong ones bring what the line model says, a request counts only at the
// scale's settings, and a port not yet open gets nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "LinuxSerialPlatform.h"
#include "ReceivedBytes.h"
#include "ScaleFormats.h"
#include "UartModel.h"
#include "serial/CComPort.h"

namespace vantrel::scalesim {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::ReceivedBytes;

constexpr int kPort = 9;
const Reading kReading{12.34, 0, true};

LineEnd End(std::uint32_t baud, const char* framing) {
    LineEnd end;
    end.baudRate = baud;
    EXPECT_TRUE(LineSettings::ParseFraming(framing, end.line)) << framing;
    return end;
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

class ScaleSimLineTest : public ::testing::Test {
  protected:
    ScaleSimLineTest() {
        char folder[] = "/tmp/vantrel-sim-XXXXXX";
        configHome_ = mkdtemp(folder);
        setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
        port.owner = &received;
        port.onData = &ReceivedBytes::OnData;
    }
    ~ScaleSimLineTest() override {
        port.Close();
        if (sim != nullptr) {
            sim->Signal(SIGTERM);
            sim->Wait(5s);
        }
        std::error_code ec;
        std::filesystem::remove_all(configHome_, ec);
    }

    // Starts the simulator as COM9 and waits for its pseudo-terminal.
    void StartSim(std::vector<std::string> options) {
        std::vector<std::string> argv = {SCALE_SIM_BINARY, "--port", std::to_string(kPort)};
        argv.insert(argv.end(), options.begin(), options.end());
        sim = std::make_unique<ChildProcess>(argv);
        const std::string line = sim->ReadLine(5s);
        ASSERT_NE(line.find(" COM" + std::to_string(kPort)), std::string::npos) << line;
    }
    void OpenAt(const LineEnd& end) {
        port.Close();
        port.SetLineSettings(end.line);
        ASSERT_EQ(port.Open(kPort, end.baudRate), 1) << port.openFailure;
    }

    std::string configHome_;
    std::unique_ptr<ChildProcess> sim;
    LinuxSerialPlatform platform;
    CComPort port{platform};
    ReceivedBytes received;
};

struct LineCase {
    const char* name;
    const char* format;
    LineEnd scale;
    LineEnd program;
};

class SimDeliversTheModel : public ScaleSimLineTest,
                            public ::testing::WithParamInterface<LineCase> {};

// Each reading is modelled from an idle line, so the stream is the model's bytes of one reading
// over and over; with the settings right, that is the reading itself.
TEST_P(SimDeliversTheModel, ThreeReadingsArriveAsTheModelSays) {
    const LineCase& c = GetParam();
    const std::string reading = FormatReading(c.format, kReading);
    const std::string perReading =
        Deliver(Receive(Serialise(reading, c.scale.line), c.scale.baudRate, c.program),
                {true, false, false, false});
    if (c.scale.baudRate != c.program.baudRate) {
        EXPECT_EQ(perReading.find("12.34"), std::string::npos);
    } else if (c.scale.line == c.program.line) {
        EXPECT_EQ(perReading, reading);
    }
    ASSERT_FALSE(perReading.empty()) << "choose a case where something arrives";
    StartSim({"--format", c.format, "--weight", "12.34", "--interval", "150", "--line",
              std::to_string(c.scale.baudRate) + "," + c.scale.line.Text()});
    OpenAt(c.program);
    std::string expected = Repeated(perReading, 3);
    if (c.program.line.dataBits == 7) {
        for (char& ch : expected) ch = static_cast<char>(ch & 0x7F);  // the reader's own part
    }
    const std::string got = received.WaitFor(expected.size());
    EXPECT_EQ(got.substr(0, expected.size()), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimDeliversTheModel,
    ::testing::Values(
        LineCase{"and_2400_7E1", "and", End(2400, "7E1"), End(2400, "7E1")},
        LineCase{"sbi_1200_7O1", "sbi", End(1200, "7O1"), End(1200, "7O1")},
        LineCase{"sics_9600_8N1", "sics", End(9600, "8N1"), End(9600, "8N1")},
        LineCase{"and_2400_7E1_read_as_8N1", "and", End(2400, "7E1"), End(2400, "8N1")},
        LineCase{"and_2400_7E1_read_at_9600", "and", End(2400, "7E1"), End(9600, "8N1")},
        LineCase{"sics_9600_8N1_read_at_2400_7E1", "sics", End(9600, "8N1"), End(2400, "7E1")},
        // kept bytes with parity errors: the data bits are the text
        LineCase{"sics_9600_8N1_read_as_7E1", "sics", End(9600, "8N1"), End(9600, "7E1")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScaleSimLineTest, ARequestCountsOnlyAtTheScalesSettings) {
    StartSim({"--format", "sbi", "--weight", "12.34", "--on-request", "--line", "1200,7O1"});
    const std::string request = "\x1BP\r\n";
    port.SetRequest(request, 0);
    OpenAt(End(1200, "8N1"));
    port.AskNow();
    OpenAt(End(9600, "7O1"));
    port.AskNow();
    // Time for the simulator to take both; nothing is asserted about time.
    std::this_thread::sleep_for(500ms);
    OpenAt(End(1200, "7O1"));
    port.AskNow();
    EXPECT_EQ(sim->ReadLine(5s), "request 1");
    const std::string reading = FormatReading("sbi", kReading);
    std::string expected = reading;
    for (char& ch : expected) ch = static_cast<char>(ch & 0x7F);
    EXPECT_EQ(received.WaitFor(expected.size()), expected);
    port.Close();
    sim->Signal(SIGTERM);
    sim->Wait(5s);
    EXPECT_EQ(sim->RestOfOutput(), "");  // no second request was taken
    sim.reset();
}

TEST_F(ScaleSimLineTest, APortNotYetOpenGetsNothing) {
    // One reading only: sent into a line nobody reads, it would be gone.
    StartSim({"--format", "and", "--weight", "12.34", "--count", "1", "--line", "2400,7E1"});
    std::this_thread::sleep_for(300ms);
    OpenAt(End(2400, "7E1"));
    const std::string reading = FormatReading("and", kReading);
    EXPECT_EQ(received.WaitFor(reading.size()), reading);
    EXPECT_EQ(sim->Wait(5s), 0);
    sim.reset();
}

// A program that opens the terminal as Wine does: no exclusive use, CS7 with parity and INPCK but
// no ISTRIP, which the pseudo-terminal turns into CS8.
class WineLikeLineTest : public ScaleSimLineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WineLikeLineTest, SevenBitsAreReadAsTheOptionSays) {
    const bool option = GetParam();
    std::vector<std::string> options = {"--format", "and", "--weight", "12.34",
                                        "--count",  "1",   "--line",   "2400,7E1"};
    if (option) options.push_back("--parity-means-7-bits");
    StartSim(options);
    const std::string path = configHome_ + "/MarloVantrel/ports/com" + std::to_string(kPort);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    cfmakeraw(&t);
    t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB;
    t.c_iflag |= INPCK;
    cfsetspeed(&t, B2400);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    const std::string reading = FormatReading("and", kReading);
    // Without the option the simulator sees 8E1: the model's bytes for that, zeroed errors.
    const std::string expected =
        option ? reading
               : Deliver(Receive(Serialise(reading, End(2400, "7E1").line), 2400, End(2400, "8E1")),
                         {true, false, true, false});
    std::string got;
    while (got.size() < expected.size()) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(got, expected);
    EXPECT_NE(option, got.find("12.34") == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, WineLikeLineTest, ::testing::Bool());

TEST_F(ScaleSimLineTest, SilentAndNoisyPortsBeside) {
    StartSim({"--format", "and", "--silent-port", "10", "--noise-port", "11"});
    EXPECT_NE(sim->ReadLine(5s).find(" COM10 silent"), std::string::npos);
    EXPECT_NE(sim->ReadLine(5s).find(" COM11 noise"), std::string::npos);
    CComPort noisy(platform);
    ReceivedBytes noise;
    noisy.owner = &noise;
    noisy.onData = &ReceivedBytes::OnData;
    ASSERT_EQ(noisy.Open(11, 9600), 1) << noisy.openFailure;
    EXPECT_GE(noise.WaitFor(32).size(), 32u);
    noisy.Close();
    CComPort silent(platform);
    EXPECT_EQ(silent.Open(10, 9600), 1) << silent.openFailure;
}

}  // namespace
}  // namespace vantrel::scalesim
