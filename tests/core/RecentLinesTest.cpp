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

TEST(RecentLinesTest, KeepsEachLineWithItsEndsWhereverTheChunksWereCut) {
    const std::string bytes = "ST,+00012.30  g\r\n\n00.000LB\r\nW: 1 kg ST\x03half";
    const std::vector<std::string> lines{"ST,+00012.30  g\r", "\n\n00.000LB\r", "\nW: 1 kg ST\x03"};
    for (std::size_t size : {1u, 2u, 5u, 100u})
        EXPECT_EQ(FedInChunksOf(size, bytes), lines) << size;
}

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
