// The search at one network address: Debian's ser2net on loopback in front of the simulator on
// a pseudo-terminal, raw TCP (the line is ser2net's: family and request only) and with COM port
// control (the rate and framing the search tries reach the simulated line).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "LinuxSerialPlatform.h"
#include "Ser2netRun.h"
#include "SimBehindSer2net.h"
#include "search/ScaleSearch.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

struct NetworkFindCase {
    const char* name;
    bool rfc2217;
    std::vector<std::string> simOptions;
    const char* found;  // family, rate and framing: "A&D 2400 7E1"
    bool onRequest;
};

void PrintTo(const NetworkFindCase& c, std::ostream* os) {
    *os << c.name;
}

class FindScaleNetworkTest : public ::testing::TestWithParam<NetworkFindCase> {};

TEST_P(FindScaleNetworkTest, TheSearchAtTheAddressFindsTheScaleBehindTheDeviceServer) {
    const NetworkFindCase& c = GetParam();
    std::vector<std::string> argv = {SCALE_SIM_BINARY, "--weight", "12.34"};
    argv.insert(argv.end(), c.simOptions.begin(), c.simOptions.end());
    SimBehindSer2net scale(argv);
    ASSERT_TRUE(scale.Start(c.rfc2217)) << scale.failure();
    Ser2netRun& server = scale.server();

    LinuxSerialPlatform platform;
    SearchTargets targets;
    targets.network = ParseNetAddress(server.Uri());
    ASSERT_TRUE(targets.network.has_value());
    targets.networkBaudRate = 9600;
    ScaleSearch search(platform, targets);
    std::vector<std::string> tried;
    const auto start = std::chrono::steady_clock::now();
    const SearchResult result = search.Run([&tried](const SearchStep& step) {
        if (step.outcome != SearchStep::Running) tried.push_back(step.setting.Text());
    });
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf(
        "search at %s: %lld ms, %zu tries\n", server.Uri().c_str(),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
        tried.size());
    ASSERT_TRUE(result.found) << ::testing::PrintToString(tried);
    EXPECT_EQ(result.port, kNetworkSearchPort);
    EXPECT_EQ(std::string(FoundFamilyName(result.family)) + " " + result.setting.Text(), c.found);
    EXPECT_EQ(result.onRequest, c.onRequest);
    EXPECT_NE(result.readingLine.find("12.34"), std::string::npos) << result.readingLine;
    // Over raw TCP nothing but the one setting is tried: the line is the device server's.
    if (!c.rfc2217) {
        for (const std::string& setting : tried) EXPECT_EQ(setting, "9600 8N1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeviceServers, FindScaleNetworkTest,
    ::testing::Values(NetworkFindCase{"raw_tcp_prints",
                                      false,
                                      {"--format", "and", "--interval", "200"},
                                      "A&D 9600 8N1",
                                      false},
                      NetworkFindCase{"raw_tcp_on_request",
                                      false,
                                      {"--format", "sics", "--on-request"},
                                      "MT-SICS 9600 8N1",
                                      true},
                      // ser2net sets CS7 and parity, which a pseudo-terminal forgets: the simulator
                      // is told what the line was asked for.
                      NetworkFindCase{"com_port_control_2400_7E1",
                                      true,
                                      {"--format", "and", "--interval", "200", "--line", "2400,7E1",
                                       "--parity-means-7-bits"},
                                      "A&D 2400 7E1",
                                      false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
