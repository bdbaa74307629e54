// The stable-readings filter on printed samples of each scale family, over chunks cut anywhere.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "keys/StableLineFilter.h"
#include "readings/ReadingLine.h"

namespace vantrel::test {
namespace {

// Runs printed scale lines through StableLineFilter and checks which bytes come out. The samples
// go in first as whole chunks, then cut at each position and byte by byte. Further tests cover
// what the filter holds between calls: the start of a line, a line ended by a lone CR, an overlong
// line and the effect of Reset. Because of that held state, each sample gets a fresh filter, and
// inside a test the order of the calls to Filtered is part of the test. Filtered passes one chunk
// and copies the kept bytes into a string for comparing.
std::string Filtered(StableLineFilter& filter, const std::string& chunk) {
    const auto& kept =
        filter.Filter(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
    return std::string(kept.begin(), kept.end());
}

// The family is just a label for failure messages; the filter sees the line alone. A line is
// expected back unchanged when typed is true and not at all when it is false.
struct SampleCase {
    const char* family;
    std::string line;
    bool typed;
};

// GoogleTest finds this by argument-dependent lookup and names the parameter with it, so it has to
// stay in the namespace of SampleCase.
void PrintTo(const SampleCase& c, std::ostream* out) {
    *out << c.family << (c.typed ? ", typed" : ", left out");
}

class StableSampleTest : public ::testing::TestWithParam<SampleCase> {};

// The expectation is all or nothing: a line that comes out shortened fails just like one wrongly
// dropped.
TEST_P(StableSampleTest, IsTypedOnlyWhenItIsNoUnsettledReading) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, GetParam().line), GetParam().typed ? GetParam().line : "")
        << GetParam().family << ": " << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, StableSampleTest,
    ::testing::Values(
        SampleCase{"A&D", "ST,+00123.45  g\r\n", true},
        SampleCase{"A&D", "US,+00123.40  g\r\n", false},
        SampleCase{"A&D", "US,-00000.02  g\r\n", false},
        SampleCase{"A&D", "OL,+9999999E+19\r\n", false},
        SampleCase{"A&D", "QT,+00000125 PC\r\n", true},
        SampleCase{"A&D gross", "ST,GS,   123.4,kg\r\n", true},
        SampleCase{"A&D gross", "US,GS,   124.7,kg\r\n", false},
        SampleCase{"A&D address", "01US,GS,+00124.70,kg\r\n", false},
        SampleCase{"A&D address", "01ST,GS,+00124.70,kg\r\n", true},
        SampleCase{"A&D no line end", "US,+00123.40  g", false},
        SampleCase{"MT-SICS", "S S     100.00 g\r\n", true},
        SampleCase{"MT-SICS", "S D     100.02 g\r\n", false},
        SampleCase{"MT-SICS", "S +\r\n", false}, SampleCase{"MT-SICS", "S -\r\n", false},
        SampleCase{"MT-SICS", "S I\r\n", false}, SampleCase{"MT-SICS", "EL\r\n", false},
        SampleCase{"MT-SICS request", "SI\r\n", false},
        SampleCase{"Sartorius 16", "+    123.45 g  \r\n", true},
        SampleCase{"Sartorius 16", "+    123.45    \r\n", false},
        SampleCase{"Sartorius 16", "-      0.20 g  \r\n", true},
        SampleCase{"Sartorius 16", "+   1.23456 kg \r\n", true},
        SampleCase{"Sartorius 16", "   High\r\n", false},
        SampleCase{"Sartorius 16", "Err 101\r\n", false},
        SampleCase{"Sartorius 22", "N     +    123.45 g  \r\n", true},
        SampleCase{"Sartorius 22", "N     +    123.48    \r\n", false},
        SampleCase{"Sartorius 22", "G#    +    250.00 g  \r\n", true},
        SampleCase{"Ohaus", "     123.4 g  \r\n", true},
        SampleCase{"Ohaus", "     123.9 g ?\r\n", false},
        SampleCase{"Ohaus", "   12.345 kg ? \r\n", false},
        SampleCase{"Ohaus", "-     2.05 lb ?\r\n", false},
        SampleCase{"Ohaus", "    50.00 %\r\n", true},
        SampleCase{"Ohaus label", "     123.4 g ?          Net\r\n", false},
        SampleCase{"Ohaus label", "Net:     123.4 g ?\r\n", false},
        SampleCase{"SMA", " 1GM     12.345 kg\r", false},
        SampleCase{"SMA", " 1G      12.345 kg\r", true},
        SampleCase{"no status", "12.34\r\n", false}, SampleCase{"no status", "+12.5\r\n", false},
        SampleCase{"text", "Hello, world\r\n", false},
        SampleCase{"text", "12.3 g extra\r\n", false}, SampleCase{"text", "ABC?\r\n", false},
        SampleCase{"empty", "\r\n", false}, SampleCase{"empty", "", true},
        SampleCase{"blanks", "    \r\n", false}));

TEST(StableLineFilterTest, DropsMovingAndOverloadedLinesOfAChunk) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+00123.40  g\r\nST,+00123.45  g\r\nOL,+9999999E+19\r\n"),
              "ST,+00123.45  g\r\n");
    EXPECT_EQ(Filtered(filter, "S D     100.02 g\r\nS S     100.00 g\r\n"), "S S     100.00 g\r\n");
    EXPECT_EQ(Filtered(filter, "     123.9 g ?\r\n"), "");
    // Lines it cannot judge are left out too.
    EXPECT_EQ(Filtered(filter, "hello\r\n12.3\r\nST,+00123.45  g\r\n"), "ST,+00123.45  g\r\n");
}

TEST(StableLineFilterTest, ALineCutByAChunkEndIsJudgedWhole) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+0012"), "");
    // The rest of the moving line is dropped, the next line judged on its own once it ends.
    EXPECT_EQ(Filtered(filter, "3.40  g\r\nST,+0012"), "");
    EXPECT_EQ(Filtered(filter, "3.45  g\r\n"), "ST,+00123.45  g\r\n");
    EXPECT_EQ(Filtered(filter, "Hello,"), "");
    EXPECT_EQ(Filtered(filter, " world\r\n"), "");
}

// STX, status words A, B, C, weight and tare digits, CR, and the checksum when asked for.
std::string ToledoFrame(char statusB, bool checksum) {
    // Begins with a std::string so that each + appends a character; between plain chars it would
    // add their codes. STX, three status bytes, twelve digits and CR make 17 bytes.
    std::string frame = std::string(1, '\x02') + '\x24' + statusB + ' ' + "001234000000\r";
    // Computed over the frame up to and including CR, so it has to be appended last. It makes the
    // frame 18 bytes long.
    if (checksum) frame += static_cast<char>(CheckByteAfterLine(frame));
    return frame;
}

struct SplitCase {
    const char* family;
    std::string line;
    bool typed;
    std::string next = "ST,+00001.00  g\r\n";  // a stable line of the same family
    std::string shown = "";                    // what is typed of a typed line, when not all of it
    // A Toledo frame without checksum: only the next frame's STX ends it.
    bool endsWithTheNextByte = false;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.family << (c.typed ? ", typed" : ", left out");
}

class LineSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Wherever a chunk end cuts the line, the line is typed whole or not at all, and a typed line is
// complete once the chunk with its end has been filtered.
TEST_P(LineSplitTest, TheLinesFateDoesNotDependOnTheCut) {
    const SplitCase& c = GetParam();
    const std::string expected = !c.typed ? "" : c.shown.empty() ? c.line : c.shown;
    for (std::size_t cut = 0; cut <= c.line.size(); ++cut) {
        StableLineFilter filter;
        std::string typed = Filtered(filter, c.line.substr(0, cut));
        typed += Filtered(filter, c.line.substr(cut));
        if (!c.endsWithTheNextByte) {
            EXPECT_EQ(typed, expected) << c.family << " cut after " << cut;
        }
        // The next line is judged on its own.
        typed += Filtered(filter, c.next);
        EXPECT_EQ(typed, expected + c.next) << c.family << " cut after " << cut;
    }
    StableLineFilter filter;
    std::string typed;
    for (char ch : c.line) typed += Filtered(filter, std::string(1, ch));
    if (!c.endsWithTheNextByte) {
        EXPECT_EQ(typed, expected) << c.family << " byte by byte";
    }
    typed += Filtered(filter, c.next);
    EXPECT_EQ(typed, expected + c.next) << c.family << " byte by byte";
}

// Serves both as a sample and as the line that follows the other STX frames. Status byte 0x30 is
// typed, while 0x38 and 0x34, the same byte with bit 3 or bit 2 set, are left out.
const std::string kStableToledo = ToledoFrame('\x30', true);

// A stable frame whose weight digits changed on the way: its checksum is that of other digits.
std::string ToledoFrameWithWrongChecksum() {
    std::string frame = ToledoFrame('\x30', true);
    frame.replace(4, 6, "001735");
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, LineSplitTest,
    ::testing::Values(SplitCase{"A&D", "ST,+00123.45  g\r\n", true},
                      SplitCase{"A&D", "US,+00123.40  g\r\n", false},
                      SplitCase{"A&D", "OL,+9999999E+19\r\n", false},
                      SplitCase{"A&D gross", "ST,GS,+00123.40,kg\r\n", true},
                      SplitCase{"A&D gross", "US,GS,+00124.70,kg\r\n", false},
                      SplitCase{"A&D address", "01ST,NT,+00123.40,kg\r\n", true},
                      SplitCase{"A&D address", "01US,NT,+00124.70,kg\r\n", false},
                      SplitCase{"MT-SICS", "S S     100.00 g\r\n", true},
                      SplitCase{"MT-SICS", "S D     100.02 g\r\n", false},
                      SplitCase{"MT-SICS", "S +\r\n", false},
                      SplitCase{"MT-SICS", "S I\r\n", false}, SplitCase{"MT-SICS", "ES\r\n", false},
                      SplitCase{"Sartorius 16", "+   123.45 g  \r\n", true},
                      SplitCase{"Sartorius 16", "+   123.45    \r\n", false},
                      SplitCase{"Sartorius 16", "    123.45    \r\n", false},
                      SplitCase{"Sartorius 16", "    Low\r\n", false},
                      SplitCase{"Sartorius 16", "Err 123\r\n", false},
                      SplitCase{"Sartorius 22", "N     +   123.45 g  \r\n", true},
                      SplitCase{"Sartorius 22", "N     +   123.48    \r\n", false},
                      SplitCase{"Sartorius 22", "Diff  -     3.10    \r\n", false},
                      SplitCase{"Ohaus", "     123.4 g  \r\n", true},
                      SplitCase{"Ohaus", "     123.9 g ?\r\n", false},
                      SplitCase{"Ohaus", "-     2.05 lb ?\r\n", false},
                      SplitCase{"Ohaus label", "     123.4 g ?          Net\r\n", false},
                      SplitCase{"Ohaus label", "     123.4 g            Net\r\n", true},
                      SplitCase{"Ohaus label", "Net:     12.34 kg ?\r\n", false},
                      SplitCase{"Toledo", kStableToledo, true, kStableToledo},
                      SplitCase{"Toledo", ToledoFrame('\x38', true), false, kStableToledo},
                      SplitCase{"Toledo", ToledoFrame('\x34', true), false, kStableToledo},
                      SplitCase{"Toledo wrong checksum", ToledoFrameWithWrongChecksum(), false,
                                kStableToledo},
                      SplitCase{"Toledo", ToledoFrame('\x30', false), true, kStableToledo, "", true},
                      SplitCase{"Toledo", ToledoFrame('\x38', false), false, kStableToledo, "", true},
                      SplitCase{"SMA", "\n 1G      12.345 kg\r", true, "\n 1G      12.345 kg\r"},
                      SplitCase{"SMA", "\n 1GM     12.345 kg\r", false, "\n 1G      12.345 kg\r"},
                      SplitCase{"SMA", "\nO1G  ----------kg \r", false, "\n 1G      12.345 kg\r"},
                      SplitCase{"label after the unit", "12.5 kg net\r\n", true},
                      SplitCase{"text", "Hello, world\r\n", false},
                      SplitCase{"Rinstrum", "\x02   12.50G\x03", true},
                      SplitCase{"Rinstrum", "\x02   12.50GM -   \x03", false},
                      SplitCase{"Cardinal", "\r+001234.M lb G  \x03", false},
                      SplitCase{"Cardinal", "\r+001234.  lb G  \x03", true},
                      SplitCase{"Toledo POS", "\x02?A\r", false},
                      SplitCase{"Toledo POS",
                                "\x02"
                                "01.25\r",
                                true},
                      // The weight line is typed once its status line says it is stable.
                      SplitCase{"NCI", "\n00.000LB\r\nS00\r\x03", true, "ST,+00001.00  g\r\n",
                                "\n00.000LB\r\n"},
                      SplitCase{"NCI", "\n00.000LB\r\nS10\r\x03", false},
                      SplitCase{"NCI", "\nS10\r\x03", false}));

TEST(StableLineFilterTest, ALoneCrEndsTheLineAndItsLateLfFollowsIt) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+00123.40  g\r"), "");
    EXPECT_EQ(Filtered(filter, "\nST,+00123.45  g\r"), "ST,+00123.45  g\r");
    // An LF that ends no line starts the next one (SMA sends one in front of each line).
    EXPECT_EQ(Filtered(filter, "\n\n"), "\n");
    // A blank line is left out.
    EXPECT_EQ(Filtered(filter, "\r\n"), "");
    EXPECT_EQ(Filtered(filter, "ST,+00123.45  g\r\n"), "ST,+00123.45  g\r\n");
}

TEST(StableLineFilterTest, ALongLineWithoutAnEndIsNotHeldForever) {
    StableLineFilter filter;
    const std::string blanks(kLongestReadingLine + 3, ' ');
    EXPECT_EQ(Filtered(filter, "+"), "");
    EXPECT_EQ(Filtered(filter, blanks), "");
    EXPECT_FALSE(filter.holding());
    // No printout is that long: its rest is left out too, and the next line judged on its own.
    EXPECT_EQ(Filtered(filter, "1 g\r\nST,+00123.45  g\r\n"), "ST,+00123.45  g\r\n");
    EXPECT_EQ(filter.TakeLineNotJudged(), "+" + blanks);
}

TEST(StableLineFilterTest, ResetForgetsALineInProgress) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+0012"), "");
    filter.Reset();
    EXPECT_EQ(Filtered(filter, "text\r\n"), "");
    EXPECT_EQ(Filtered(filter, "ST,+00123.45  g\r\n"), "ST,+00123.45  g\r\n");
}

}  // namespace
}  // namespace vantrel::test

namespace vantrel::test {
namespace {

TEST(StableLineFilterTest, TellsOnceOfTheFirstLineItCouldNotJudge) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+00123.40  g\r\nST,+00123.45  g\r\n"), "ST,+00123.45  g\r\n");
    // A moving reading is judged: nothing to tell.
    EXPECT_EQ(filter.TakeLineNotJudged(), "");
    EXPECT_EQ(Filtered(filter, "Weight 12.5\r\nTotal\r\n"), "");
    EXPECT_EQ(filter.TakeLineNotJudged(), "Weight 12.5\r\n");
    EXPECT_EQ(Filtered(filter, "Other text\r\n"), "");
    EXPECT_EQ(filter.TakeLineNotJudged(), "");
}

TEST(StableLineFilterTest, AWeightWithoutStatusIsNotTypedWhenNoStatusLineFollows) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "\n00.000LB\r\n"), "");
    EXPECT_TRUE(filter.holding());
    EXPECT_EQ(Filtered(filter, "ST,+00123.45  g\r\n"), "ST,+00123.45  g\r\n");
    EXPECT_FALSE(filter.holding());
    EXPECT_EQ(filter.TakeLineNotJudged(), "\n00.000LB\r\n");
}

TEST(StableLineFilterTest, AnOverlongLineLeavesOutTheWeightBeforeItWhereverItIsCut) {
    const std::string text =
        "\n00.000LB\r\n" + std::string(kLongestReadingLine + 10, 'x') + "\r\nS00\r\x03";
    for (const std::size_t cut : {std::size_t{20}, std::size_t{146}, text.size()}) {
        StableLineFilter filter;
        std::string typed = Filtered(filter, text.substr(0, cut));
        typed += Filtered(filter, text.substr(cut));
        EXPECT_EQ(typed, "") << "cut at " << cut;
        EXPECT_EQ(filter.TakeLineNotJudged(), "\n00.000LB\r\n") << "cut at " << cut;
    }
}

TEST(StableLineFilterTest, AFrameEndingInEtxIsJudgedAtItsEtx) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "\x02   12.50M\x03"), "");
    EXPECT_FALSE(filter.holding());
    EXPECT_EQ(Filtered(filter, "\x02   12.50G\x03"), "\x02   12.50G\x03");
    EXPECT_FALSE(filter.holding());
}

// A port opened in the middle of a line: its rest is left out, wherever the chunks are cut.
TEST(StableLineFilterTest, StartedInALineItLeavesOutTheRestUpToTheFirstLineEnd) {
    const std::string text = "3.45  g\r\nST,+00012.50  g\r\n";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        StableLineFilter filter;
        filter.StartInLine();
        std::string typed = Filtered(filter, text.substr(0, cut));
        typed += Filtered(filter, text.substr(cut));
        EXPECT_EQ(typed, "ST,+00012.50  g\r\n") << "cut after " << cut;
    }
}

// Longer than any reading, the rest is text like any overlong line: left out to its end, and the
// next line is judged on its own.
TEST(StableLineFilterTest, ARestLongerThanAnyReadingIsLeftOutToItsEnd) {
    StableLineFilter filter;
    filter.StartInLine();
    const std::string blanks(kLongestReadingLine + 1, ' ');
    EXPECT_EQ(Filtered(filter, blanks), "");
    EXPECT_EQ(Filtered(filter, "x\r\n"), "");
    EXPECT_EQ(Filtered(filter, "ST,+00123.45  g\r\n"), "ST,+00123.45  g\r\n");
}

}  // namespace
}  // namespace vantrel::test
