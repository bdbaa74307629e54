// The network address a user gives, and the pauses between tries at a lost connection.
#include <gtest/gtest.h>

#include "net/NetAddress.h"
#include "net/RetryPause.h"

namespace vantrel {
namespace {

// Runs a table of address texts through ParseNetAddress and steps a RetryPause through its growth
// and its reset. A row pairs a text with the verdict and the parts expected from it. In a refused
// row those parts are only fillers, as the test returns before it compares them. For an accepted
// text, Uri() must give back exactly what was parsed, while Text() leaves out the scheme.
struct AddressCase {
    const char* text;
    bool valid;
    NetKind kind;
    const char* host;
    std::uint16_t port;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AddressCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.text;
}

class NetAddressCases : public ::testing::TestWithParam<AddressCase> {};

TEST_P(NetAddressCases, ReadsTheSchemeHostAndPort) {
    const AddressCase& c = GetParam();
    const auto address = ParseNetAddress(c.text);
    ASSERT_EQ(address.has_value(), c.valid) << c.text;
    // A refused text leaves the optional empty, so nothing below may dereference it.
    if (!c.valid) return;
    EXPECT_EQ(address->kind, c.kind);
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->Text(), c.shown);
    EXPECT_EQ(address->Uri(), c.text);
}

// The port range is tried at its edges: 65535 passes, 0 and 65536 do not. An IPv6 host needs its
// brackets: they are dropped from the host and put back by Text(), and "::1:4001" without them is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, NetAddressCases,
    ::testing::Values(AddressCase{"tcp://10.0.0.5:4001", true, NetKind::RawTcp, "10.0.0.5", 4001,
                                  "10.0.0.5:4001"},
                      AddressCase{"rfc2217://scale-1.plant.example:2001", true, NetKind::Rfc2217,
                                  "scale-1.plant.example", 2001, "scale-1.plant.example:2001"},
                      AddressCase{"tcp://[::1]:10001", true, NetKind::RawTcp, "::1", 10001,
                                  "[::1]:10001"},
                      AddressCase{"tcp://127.0.0.1:65535", true, NetKind::RawTcp, "127.0.0.1",
                                  65535, "127.0.0.1:65535"},
                      AddressCase{"tcp://127.0.0.1:0", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"tcp://127.0.0.1:65536", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"tcp://127.0.0.1", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"tcp://:4001", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"tcp://host:40x1", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"tcp://a b:4001", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"tcp://-oops:4001", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"tcp://::1:4001", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"telnet://10.0.0.5:23", false, NetKind::RawTcp, "", 0, ""},
                      AddressCase{"10.0.0.5:4001", false, NetKind::RawTcp, "", 0, ""}));

TEST(RetryPause, DoublesFromOneSecondToThirtyAndStartsOverAfterASuccess) {
    RetryPause pause;
    std::vector<std::uint32_t> seen;
    // Doubling would make the sixth pause 32000, so the limit of 30000 takes over there and holds.
    for (int i = 0; i < 8; ++i) seen.push_back(pause.Next());
    EXPECT_EQ(seen,
              (std::vector<std::uint32_t>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    pause.Reset();
    EXPECT_EQ(pause.Next(), 1000u);
}

}  // namespace
}  // namespace vantrel
