// Whole lines out of chunks cut anywhere, the Toledo checksum staying with its frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/LineAssembler.h"
#include "readings/ReadingLine.h"

namespace vantrel::test {
namespace {

std::vector<std::string> LinesOf(LineAssembler& lines, const std::vector<std::string>& chunks) {
    std::vector<std::string> all;
    for (const std::string& chunk : chunks) {
        const auto& taken =
            lines.Take(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
        all.insert(all.end(), taken.begin(), taken.end());
    }
    return all;
}

std::string ToledoFrame() {
    const std::string frame = "\x02$0 001234000000\r";
    return frame + static_cast<char>(CheckByteAfterLine(frame));
}

std::vector<std::string> WithoutLf(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
    }
    return lines;
}

// A CR LF cut between its bytes ends the line at the CR; the LF makes no line of its own.
TEST(LineAssemblerTest, ALineCutAnywhereComesOutWhole) {
    const std::string text = "ST,+00012.30  g\r\nS S     -0.042 kg\r\n";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        LineAssembler lines;
        EXPECT_EQ(WithoutLf(LinesOf(lines, {text.substr(0, cut), text.substr(cut)})),
                  (std::vector<std::string>{"ST,+00012.30  g\r", "S S     -0.042 kg\r"}))
            << "cut at " << cut;
        EXPECT_FALSE(lines.holding());
    }
}

TEST(LineAssemblerTest, AToledoChecksumInTheNextChunkStaysWithItsFrame) {
    const std::string frame = ToledoFrame();
    LineAssembler lines;
    const auto all =
        LinesOf(lines, {frame.substr(0, frame.size() - 1), frame.substr(frame.size() - 1) + frame});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], frame.substr(0, frame.size() - 1));
    EXPECT_EQ(all[1], frame);
}

TEST(LineAssemblerTest, AStartWithoutEndIsHeldAndAnEndlessOneHandedOn) {
    LineAssembler lines;
    EXPECT_TRUE(LinesOf(lines, {"ST,+000"}).empty());
    EXPECT_TRUE(lines.holding());
    EXPECT_EQ(lines.TakeHeld(), "ST,+000");
    EXPECT_FALSE(lines.holding());
    const std::string endless(LineAssembler::kLongestLine + 10, 'x');
    const auto all = LinesOf(lines, {endless});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].size(), LineAssembler::kLongestLine + 10);
}

}  // namespace
}  // namespace vantrel::test

namespace vantrel::test {
namespace {

// A frame that ends in ETX alone is a line at its ETX, not held for the next one.
TEST(LineAssemblerTest, AnEtxEndsAFrame) {
    LineAssembler lines;
    EXPECT_EQ(LinesOf(lines, {"\x02   12.50M\x03\x02   12.5", "0G\x03"}),
              (std::vector<std::string>{"\x02   12.50M\x03", "\x02   12.50G\x03"}));
    EXPECT_FALSE(lines.holding());
    // After a CR, the ETX in the next chunk belongs to that line end.
    EXPECT_EQ(LinesOf(lines, {"\nS00\r", "\x03\x02   1.00G\x03"}),
              (std::vector<std::string>{"\n", "S00\r", "\x02   1.00G\x03"}));
}

}  // namespace
}  // namespace vantrel::test
