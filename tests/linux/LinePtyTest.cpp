// The line settings on a real terminal: what the far end's tcgetattr shows, and what is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "LinuxSerialDevice.h"
#include "LinuxSerialPlatform.h"
#include "PtyPort.h"
#include "ReceivedBytes.h"
#include "TerminalLine.h"
#include "serial/CComPort.h"

namespace vantrel::test {
namespace {

using namespace std::string_literals;

constexpr int kPort = 8;

// The terminal's settings as another opener of the same pty sees them.
termios TerminalSide(const std::string& path) {
    termios t{};
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    return t;
}

// A pseudo-terminal forces CS8 and clears PARENB whatever is set: the data bits show as ISTRIP,
// parity as INPCK (with PARMRK), its kind as PARODD and CMSPAR.
struct FlagCase {
    const char* framing;
    FlowControl flow;
    bool strip;
    tcflag_t parity;  // PARODD and CMSPAR as they must be
    bool twoStops;
};

void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << c.framing;
}

class LineFlagsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(LineFlagsTest, TheTerminalShowsWhatWasSet) {
    const FlagCase& c = GetParam();
    PtyPort pty(kPort);
    LineSettings line;
    ASSERT_TRUE(LineSettings::ParseFraming(c.framing, line));
    line.flow = c.flow;
    line.raiseDtrRts = true;  // a pty has no modem lines: accepted without a failure
    LinuxSerialDevice device;
    ASSERT_TRUE(device.Open(kPort)) << device.OpenFailure();
    device.Configure(2400, line);

    const termios t = TerminalSide(pty.slavePath());
    EXPECT_EQ((t.c_iflag & ISTRIP) != 0, c.strip) << c.framing;
    EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parity) << c.framing;
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << c.framing;
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.flow == FlowControl::RtsCts);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.flow == FlowControl::XonXoff);
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.flow == FlowControl::XonXoff);
    const bool parity = c.framing[1] != 'N';
    EXPECT_EQ(t.c_iflag & (INPCK | PARMRK), parity ? INPCK | PARMRK : 0) << c.framing;
    EXPECT_EQ(t.c_iflag & (IGNPAR | ICRNL), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);

    TerminalLine seen;
    const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_TRUE(ReadTerminalLine(fd, seen));
    ::close(fd);
    EXPECT_EQ(seen.baudRate, 2400u);
    EXPECT_EQ(seen.line.Text(), c.framing);
    EXPECT_EQ(seen.line.flow, c.flow);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineFlagsTest,
    ::testing::Values(FlagCase{"8N1", FlowControl::NoFlow, false, 0, false},
                      FlagCase{"7E1", FlowControl::NoFlow, true, 0, false},
                      FlagCase{"7O1", FlowControl::RtsCts, true, PARODD, false},
                      FlagCase{"8M2", FlowControl::XonXoff, false, PARODD | CMSPAR, true},
                      FlagCase{"7S2", FlowControl::NoFlow, true, CMSPAR, true},
                      FlagCase{"8E1", FlowControl::NoFlow, false, 0, false}),
    [](const auto& info) { return std::string(info.param.framing); });

TEST(LineRateTest, ARateWithoutAConstantReadsBackAsSet) {
    PtyPort pty(kPort);
    LinuxSerialDevice device;
    ASSERT_TRUE(device.Open(kPort)) << device.OpenFailure();
    device.Configure(56000, LineSettings{});
    TerminalLine seen;
    const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_TRUE(ReadTerminalLine(fd, seen));
    ::close(fd);
    EXPECT_EQ(seen.baudRate, 56000u);
    EXPECT_EQ(seen.line, LineSettings{});
    EXPECT_FALSE(seen.checksParity);
}

struct ReadCase {
    const char* framing;
    std::string sent;
    std::string read;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.framing;
}

class LineReadTest : public ::testing::TestWithParam<ReadCase> {};

// A pty delivers whatever is written, so bit 7 and the kernel's 0xFF doubling under PARMRK
// reach the reader as they would from a UART.
TEST_P(LineReadTest, TheReaderHandsOnTheDataBits) {
    const ReadCase& c = GetParam();
    PtyPort pty(kPort);
    LinuxSerialPlatform platform;
    CComPort port(platform);
    LineSettings line;
    ASSERT_TRUE(LineSettings::ParseFraming(c.framing, line));
    port.SetLineSettings(line);
    ReceivedBytes received;
    port.owner = &received;
    port.onData = &ReceivedBytes::OnData;
    ASSERT_EQ(port.Open(kPort, 9600), 1) << port.openFailure;
    pty.Write(c.sent);
    EXPECT_EQ(received.WaitFor(c.read.size()), c.read) << c.framing;
    EXPECT_EQ(port.LineErrors(), 0u);
    port.Close();
}

INSTANTIATE_TEST_SUITE_P(Table, LineReadTest,
                         ::testing::Values(ReadCase{"7E1", "\xD3\x54,+00012.34\xA0g\r\n"s,
                                                    "ST,+00012.34 g\r\n"s},
                                           ReadCase{"8N1", "\xD3T\xFF\r\n"s, "\xD3T\xFF\r\n"s},
                                           ReadCase{"8E1", "A\377B\r\n"s, "A\377B\r\n"s},
                                           ReadCase{"7O1", "\xFF\xFF\r\n"s, "\x7F\x7F\r\n"s}),
                         [](const auto& info) { return std::string(info.param.framing); });

}  // namespace
}  // namespace vantrel::test
