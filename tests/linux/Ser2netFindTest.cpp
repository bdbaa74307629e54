// vantrel-monitor --find --connect through Debian's ser2net on loopback, in front of the
// simulator's serial line: with COM port control the rate and framing tried reach the line, over
// raw TCP only the requests are tried; with --ports the ports are searched beside the address.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Ser2netRun.h"
#include "SimBehindSer2net.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

struct FindCase {
    const char* name;
    bool rfc2217;
    std::vector<std::string> simOptions;
    std::vector<std::string> monitorOptions;  // beside --find --connect URL
    const char* found;                        // after "found: URL "
    // Lines there must be, by their start; "URL" at the front stands for the address.
    std::vector<std::string> lineStarts;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

// The search's lines, the exit status last.
std::vector<std::string> FindLines(ChildProcess& monitor) {
    std::vector<std::string> lines;
    for (std::string line = monitor.ReadLine(30s); !line.empty(); line = monitor.ReadLine(30s)) {
        lines.push_back(line);
    }
    lines.push_back(std::to_string(monitor.Wait(10s)));
    return lines;
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines) {
        if (line.starts_with(start)) return true;
    }
    return false;
}

std::string WithUri(const std::string& start, const std::string& uri) {
    return start.starts_with("URL") ? uri + start.substr(3) : start;
}

class Ser2netFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(Ser2netFindTest, TheMonitorFindsTheScaleAtTheAddress) {
    const FindCase& c = GetParam();
    std::vector<std::string> simArgs = {SCALE_SIM_BINARY, "--weight", "12.34"};
    simArgs.insert(simArgs.end(), c.simOptions.begin(), c.simOptions.end());
    SimBehindSer2net scale(simArgs);
    ASSERT_TRUE(scale.Start(c.rfc2217)) << scale.failure();
    Ser2netRun& server = scale.server();
    const std::string uri = server.Uri();
    std::vector<std::string> args = {VANTREL_MONITOR, "--find", "--connect", uri};
    args.insert(args.end(), c.monitorOptions.begin(), c.monitorOptions.end());
    ChildProcess monitor(args);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = FindLines(monitor);
    std::printf("monitor --find at %s: %lld ms, %zu lines\n", uri.c_str(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count()),
                lines.size());
    ASSERT_GE(lines.size(), 3u) << monitor.ErrorOutput();
    EXPECT_EQ(lines.back(), "0") << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[lines.size() - 2], "found: " + uri + " " + c.found);
    for (const std::string& wanted : c.lineStarts) {
        EXPECT_TRUE(HasLineStarting(lines, WithUri(wanted, uri)))
            << wanted << " in " << ::testing::PrintToString(lines);
    }
    // Over raw TCP the line is the device server's: no try names a setting there.
    for (const std::string& line : lines) {
        if (!c.rfc2217 && line.starts_with(uri)) {
            EXPECT_FALSE(line.starts_with(uri + " 9600")) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceServers, Ser2netFindTest,
                         ::testing::Values(
                             // ser2net sets CS7 and parity, which a pseudo-terminal forgets: the
                             // simulator is told what the line was asked for.
                             FindCase{
                                 "com_port_control_2400_7E1",
                                 true,
                                 {"--format", "and", "--interval", "200", "--line", "2400,7E1",
                                  "--parity-means-7-bits"},
                                 {},
                                 "2400 7E1 A&D",
                                 {"URL 9600 8N1 listen: ", "URL 2400 7E1 ", "A&D on 127.0.0.1:"}},
                             FindCase{"raw_tcp_on_request",
                                      false,
                                      {"--format", "sics", "--on-request"},
                                      {},
                                      "MT-SICS",
                                      {"URL listen: nothing heard", "URL ask SI: reading ",
                                       "asks: SI", "MT-SICS at 127.0.0.1:"}},
                             FindCase{"raw_tcp_and_a_port_beside",
                                      false,
                                      {"--format", "and", "--interval", "200"},
                                      {"--ports", "98"},
                                      "A&D",
                                      {"COM98 ", "URL listen: reading "}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ser2netFind, NobodyAtTheAddressIsToldInTheSearchWindowsWords) {
    Ser2netRun server("/dev/null", false);  // its port, free and closed
    ChildProcess monitor({VANTREL_MONITOR, "--find", "--connect", server.Uri()});
    const std::vector<std::string> lines = FindLines(monitor);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "1");
    EXPECT_EQ(lines[lines.size() - 2], "found: nothing");
    EXPECT_TRUE(HasLineStarting(
        lines, "No scale answered at 127.0.0.1:" + std::to_string(server.port()) + "."))
        << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace vantrel::test
