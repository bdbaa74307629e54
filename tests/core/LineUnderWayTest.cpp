// When a port's first chunk may begin with the rest of a line the scale had begun.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "keys/LineUnderWay.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

struct UnderWayCase {
    std::chrono::milliseconds sinceOpen;
    std::uint32_t count;
    bool underWay;
};

class LineUnderWayTest : public ::testing::TestWithParam<UnderWayCase> {};

TEST_P(LineUnderWayTest, TellsByWhenTheFirstByteMayHaveCome) {
    const UnderWayCase& c = GetParam();
    EXPECT_EQ(MayBeginInALineUnderWay(c.sinceOpen, c.count), c.underWay)
        << c.sinceOpen.count() << " ms, " << c.count << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineUnderWayTest,
    ::testing::Values(UnderWayCase{0ms, 10, true}, UnderWayCase{999ms, 0, true},
                      UnderWayCase{1000ms, 0, false},
                      // 17 bytes took at most 170 ms at the slowest rate.
                      UnderWayCase{1150ms, 17, true}, UnderWayCase{1200ms, 17, false},
                      // A full chunk of a scale that prints without a pause took 20 s.
                      UnderWayCase{20000ms, 2048, true}, UnderWayCase{30000ms, 2048, false},
                      UnderWayCase{60000ms, 17, false}));

}  // namespace
}  // namespace vantrel::test
