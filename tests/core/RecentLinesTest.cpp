// The ring of the last lines received: cut where lines end, wherever the chunks were cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readings/RecentLines.h"

namespace vantrel::test {
namespace {

std::vector<std::string> FedInChunksOf(std::size_t size, const std::string& bytes) {
    RecentLines ring;
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        const std::string chunk = bytes.substr(at, size);
        ring.Feed(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
    }
    return ring.Lines();
}

struct CutCase {
    std::string bytes;
    std::vector<std::string> lines;
};

class RecentLinesCutTest : public ::testing::TestWithParam<CutCase> {};

// The line end (CR LF, CR ETX) and a Toledo frame's checksum go with the line they end, however
// the chunks were cut; a line end at a line start opens the next line (SMA and NCI begin so).
TEST_P(RecentLinesCutTest, KeepsEachLineWholeWithItsEndsWhereverTheChunksWereCut) {
    for (std::size_t size : {1u, 2u, 5u, 16u, 17u, 100u})
        EXPECT_EQ(FedInChunksOf(size, GetParam().bytes), GetParam().lines) << size;
}

const std::string kToledo =
    "\x02"
    "4\x30 000123000000\r";

INSTANTIATE_TEST_SUITE_P(
    Lines, RecentLinesCutTest,
    ::testing::Values(CutCase{"ST,+00012.30  g\r\n\n00.000LB\r\nW: 1 kg ST\x03half",
                              {"ST,+00012.30  g\r\n", "\n00.000LB\r\n", "W: 1 kg ST\x03"}},
                      CutCase{"\x02?A\r\x03"
                              "12.5 g\r"
                              "7 g\n",
                              {"\x02?A\r\x03", "12.5 g\r", "7 g\n"}},
                      CutCase{kToledo + "\x5e" + kToledo + "\x5e",
                              {kToledo + "\x5e", kToledo + "\x5e"}},
                      CutCase{kToledo + kToledo, {kToledo, kToledo}}));

TEST(RecentLinesTest, KeepsTheLastTwentyOldestFirst) {
    std::string bytes;
    for (int i = 0; i < 25; ++i) bytes += "line " + std::to_string(i) + "\n";
    const auto lines = FedInChunksOf(7, bytes);
    ASSERT_EQ(lines.size(), RecentLines::kKept);
    EXPECT_EQ(lines.front(), "line 5\n");
    EXPECT_EQ(lines.back(), "line 24\n");
}

TEST(RecentLinesTest, CutsALineLongerThanAnyReadingAndGoesOn) {
    const auto lines = FedInChunksOf(64, std::string(300, 'x') + "\nok\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), RecentLines::kLongest);
    EXPECT_EQ(lines[3], "ok\n");
}

TEST(RecentLinesTest, ClearedItShowsNothingUntilTheNextLine) {
    RecentLines ring;
    const std::string bytes = "12 g\n";
    ring.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ring.Clear();
    EXPECT_TRUE(ring.Lines().empty());
    ring.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(ring.Lines(), std::vector<std::string>{"12 g\n"});
}

}  // namespace
}  // namespace vantrel::test
