// The line-end chunk rule: where a line ends, and what a device holds back for the next chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "serial/LineEnd.h"

namespace vantrel::test {
namespace {

// Checks how received bytes are split at line ends, first by the plain length function and then by
// the chunker, which cuts a read after its first line and holds the rest. The held rest is taken
// back before new bytes and goes through the cut again. Cutting starts only once it is enabled.
std::size_t Length(const std::string& s) {
    return LineLength(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(LineEndTest, LineLengthIncludesItsEnd) {
    EXPECT_EQ(Length("12.5\r\n99"), 6u);
    EXPECT_EQ(Length("12.5\n99"), 5u);
    EXPECT_EQ(Length("12.5\r99"), 5u);
    EXPECT_EQ(Length("12.5\r"), 5u);  // the LF is not waited for
    EXPECT_EQ(Length("\n\n"), 1u);
    // ETX ends a frame that has no CR or LF; after a CR it is part of that line end.
    EXPECT_EQ(Length("\x02   12.50G\x03\x02"), 11u);
    EXPECT_EQ(Length("S00\r\x03\n"), 5u);
    EXPECT_EQ(Length("12.5"), 4u);
    EXPECT_EQ(Length(""), 0u);
}

// Splits `arrived` the way a device's reads would, with the rule on.
std::vector<std::string> Chunks(LineEndChunker& chunker, const std::string& arrived) {
    std::vector<std::string> chunks;
    std::uint8_t buffer[LineEndChunker::kCapacity];
    // `arrived` must fit into kCapacity bytes, as nothing here checks its size.
    std::memcpy(buffer, arrived.data(), arrived.size());
    auto count = static_cast<std::uint32_t>(arrived.size());
    for (;;) {
        const std::uint32_t line = chunker.CutAtLineEnd(buffer, count);
        // 0 means that nothing was cut, and the whole count is the chunk.
        chunks.emplace_back(reinterpret_cast<char*>(buffer), line != 0 ? line : count);
        // A cut can fall at the very end of the bytes and leave nothing held, so both conditions
        // end the loop.
        if (line == 0 || !chunker.holding()) break;
        count = chunker.TakeHeld(buffer, sizeof buffer);
    }
    return chunks;
}

TEST(LineEndTest, TwoLinesInOneReadAreTwoChunks) {
    LineEndChunker chunker;
    chunker.SetEnabled(true);
    EXPECT_EQ(Chunks(chunker, "ST,+00001.00  g\r\nST,+00002.00  g\r\n"),
              (std::vector<std::string>{"ST,+00001.00  g\r\n", "ST,+00002.00  g\r\n"}));
    EXPECT_FALSE(chunker.holding());
    EXPECT_EQ(Chunks(chunker, "a\rb\nc"), (std::vector<std::string>{"a\r", "b\n", "c"}));
    EXPECT_EQ(Chunks(chunker, "\x02   12.50M\x03\x02   12.50G\x03"),
              (std::vector<std::string>{"\x02   12.50M\x03", "\x02   12.50G\x03"}));
}

TEST(LineEndTest, OffKeepsTheWholeRead) {
    LineEndChunker chunker;
    EXPECT_EQ(Chunks(chunker, "a\r\nb\r\n"), (std::vector<std::string>{"a\r\nb\r\n"}));
    EXPECT_FALSE(chunker.holding());
}

TEST(LineEndTest, HeldBytesComeFirstAndAreNotLost) {
    LineEndChunker chunker;
    chunker.SetEnabled(true);
    const std::string arrived = "one\r\ntwo";
    std::uint8_t buffer[16];
    std::memcpy(buffer, arrived.data(), arrived.size());
    // Of the 8 bytes "one\r\n" takes 5, which leaves the 3 of "two" held.
    EXPECT_EQ(chunker.CutAtLineEnd(buffer, 8), 5u);
    // Switching the rule off must not drop what is already held.
    chunker.SetEnabled(false);
    EXPECT_EQ(chunker.TakeHeld(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "two");
    EXPECT_FALSE(chunker.holding());
}

}  // namespace
}  // namespace vantrel::test
