// Whole lines out of chunks cut anywhere, the Toledo checksum staying with its frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/LineAssembler.h"
#include "readings/ReadingLine.h"
#include "readings/ScaleReading.h"

namespace vantrel::test {
namespace {

// Feeds chunks to a line assembler in turn and gathers the lines that come out, to show that the
// cuts between chunks do not change them. The assembler belongs to the caller, so bytes it holds
// carry over from one chunk to the next and from one call to the next.
std::vector<std::string> LinesOf(LineAssembler& lines, const std::vector<std::string>& chunks) {
    std::vector<std::string> all;
    for (const std::string& chunk : chunks) {
        const auto& taken =
            lines.Take(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
        all.insert(all.end(), taken.begin(), taken.end());
    }
    return all;
}

// The check byte is computed over the frame and follows its CR, so it arrives after the byte that
// ends the line.
std::string ToledoFrame() {
    const std::string frame = "\x02$0 001234000000\r";
    return frame + static_cast<char>(CheckByteAfterLine(frame));
}

// Whether a line keeps its LF depends on the cut: with the cut between CR and LF it comes out
// ending in CR alone. Dropping the LF lets one expectation serve every cut.
std::vector<std::string> WithoutLf(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
    }
    return lines;
}

// A CR LF cut between its bytes ends the line at the CR; the LF makes no line of its own.
TEST(LineAssemblerTest, ALineCutAnywhereComesOutWhole) {
    const std::string text = "ST,+00012.30  g\r\nS S     -0.042 kg\r\n";
    // Both ends are included, so an empty first chunk and an empty second one are tried too.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        LineAssembler lines;
        EXPECT_EQ(WithoutLf(LinesOf(lines, {text.substr(0, cut), text.substr(cut)})),
                  (std::vector<std::string>{"ST,+00012.30  g\r", "S S     -0.042 kg\r"}))
            << "cut at " << cut;
        EXPECT_FALSE(lines.holding());
    }
}

// A frame whose checksum comes in the next chunk waits for it, so that its reading can check it;
// a frame sent without checksum ends with the next frame's STX.
TEST(LineAssemblerTest, AToledoChecksumInTheNextChunkStaysWithItsFrame) {
    const std::string frame = ToledoFrame();
    const std::string withoutChecksum = frame.substr(0, frame.size() - 1);
    LineAssembler lines;
    EXPECT_TRUE(LinesOf(lines, {withoutChecksum}).empty());
    EXPECT_TRUE(lines.holding());
    EXPECT_EQ(LinesOf(lines, {frame.substr(frame.size() - 1) + withoutChecksum}),
              std::vector<std::string>{frame});
    EXPECT_EQ(LinesOf(lines, {frame}), (std::vector<std::string>{withoutChecksum, frame}));
    EXPECT_FALSE(lines.holding());
}

// The frame's weight digits changed on the way: its checksum is that of other digits.
TEST(LineAssemblerTest, AToledoFrameWithAWrongChecksumReadsAsAnErrorWhereverItIsCut) {
    std::string bad = ToledoFrame();
    bad.replace(4, 6, "001735");
    const std::string text = ToledoFrame() + bad + ToledoFrame();
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        LineAssembler lines;
        const auto all = LinesOf(lines, {text.substr(0, cut), text.substr(cut)});
        EXPECT_EQ(all, (std::vector<std::string>{ToledoFrame(), bad, ToledoFrame()}))
            << "cut at " << cut;
        ASSERT_EQ(all.size(), 3u);
        const auto reading = ParseScaleReading(all[1]);
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->status, ReadingStatus::Error) << "cut at " << cut;
    }
}

TEST(LineAssemblerTest, AStartWithoutEndIsHeldAndAnEndlessOneHandedOn) {
    LineAssembler lines;
    EXPECT_TRUE(LinesOf(lines, {"ST,+000"}).empty());
    EXPECT_TRUE(lines.holding());
    EXPECT_EQ(lines.TakeHeld(), "ST,+000");
    EXPECT_FALSE(lines.holding());
    // Ten bytes over the limit and without an end: they come out as one piece, not cut at the
    // limit.
    const std::string endless(LineAssembler::kLongestLine + 10, 'x');
    const auto all = LinesOf(lines, {endless});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].size(), LineAssembler::kLongestLine + 10);
}

TEST(LineAssemblerTest, StartedInALineTheRestUpToTheFirstLineEndIsNoLine) {
    const std::string text = "3.45  g\r\nST,+00012.50  g\r\n";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        LineAssembler lines;
        lines.StartInLine();
        EXPECT_EQ(WithoutLf(LinesOf(lines, {text.substr(0, cut), text.substr(cut)})),
                  std::vector<std::string>{"ST,+00012.50  g\r"})
            << "cut at " << cut;
    }
}

// One assembler followed the bytes so far; the other takes over in the middle of a line, after
// a CR, or at a line start.
TEST(LineAssemblerTest, TakingOverALineBegunElsewhereMakesItsRestNoLine) {
    struct Case {
        std::string before, after;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"ST,+000", "12.30  g\r\nST,+00001.5   g\r\n", {"ST,+00001.5   g\r\n"}},
        {"ST,+00012.30  g\r", "\nST,+00001.5   g\r\n", {"ST,+00001.5   g\r\n"}},
        {"ST,+00012.30  g\r\n", "ST,+00001.5   g\r\n", {"ST,+00001.5   g\r\n"}},
        {ToledoFrame().substr(0, 17), ToledoFrame(), {ToledoFrame()}},
        {"ST,+00012.30  g\r\nST,+0", "0001.5   g\r\nST,+00002.5   g\r\n", {"ST,+00002.5   g\r\n"}},
        {"ST,+00012.30  g\r\n" + ToledoFrame().substr(0, 17), ToledoFrame(), {ToledoFrame()}}};
    for (const Case& c : cases) {
        for (const bool followed : {false, true}) {
            LineAssembler first, second;
            if (followed) {
                first.Follow(reinterpret_cast<const std::uint8_t*>(c.before.data()),
                             c.before.size());
            } else {
                LinesOf(first, {c.before});
            }
            second.TakeOver(first);
            EXPECT_FALSE(first.holding());
            EXPECT_EQ(LinesOf(second, {c.after}), c.lines) << c.before << " followed " << followed;
        }
    }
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
