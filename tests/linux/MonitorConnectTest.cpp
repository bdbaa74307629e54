// vantrel-monitor --connect on the command line: an address it cannot read, and one nobody
// listens on.
#include <gtest/gtest.h>

#include <chrono>

#include "ChildProcess.h"
#include "LoopbackListener.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

TEST(MonitorConnect, AnAddressWithoutAPortIsAUsageError) {
    ChildProcess monitor({VANTREL_MONITOR, "--connect", "tcp://127.0.0.1"});
    EXPECT_EQ(monitor.Wait(10s), 2);
    // Only the start is compared, so further text may follow the message.
    EXPECT_TRUE(monitor.ErrorOutput().starts_with(
        "vantrel-monitor: --connect wants tcp://HOST:PORT or rfc2217://HOST:PORT, not "
        "\"tcp://127.0.0.1\""));
}

TEST(MonitorConnect, APortNobodyListensOnEndsWithTheAddressAndTheReason) {
    LoopbackListener listener;
    const std::string port = std::to_string(listener.port());
    // Closed only after its number is read: with no listener left on that port, loopback refuses
    // the connection at once instead of letting it time out.
    listener.Close();
    ChildProcess monitor({VANTREL_MONITOR, "--connect", "rfc2217://127.0.0.1:" + port});
    EXPECT_EQ(monitor.Wait(10s), 1);
    EXPECT_EQ(monitor.ErrorOutput(),
              "vantrel-monitor: Connecting to 127.0.0.1:" + port + ": Connection refused\n");
}

}  // namespace
}  // namespace vantrel::test
