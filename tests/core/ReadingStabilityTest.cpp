// The stability marks on printed samples of each scale family, and the filter over chunks.
#include <gtest/gtest.h>

#include <string>

#include "keys/ReadingStability.h"

namespace vantrel::test {
namespace {

// Checks first how single printed lines are classified, then how a filter applies that verdict to
// bytes arriving in chunks. The filter carries an unfinished line from one call to the next, so
// within a test the order of the chunks matters and a new filter means a clean start. Lines judged
// moving or overloaded are expected to vanish whole, while stable and unrecognised ones come out
// unchanged, line ends included.
struct SampleCase {
    const char* family;
    const char* line;
    Stability expected;
};

class ReadingSampleTest : public ::testing::TestWithParam<SampleCase> {};

// The whole line goes in, padding and line end included, because for some families the blanks
// carry the verdict.
TEST_P(ReadingSampleTest, IsClassifiedByItsFormat) {
    EXPECT_EQ(ClassifyReading(GetParam().line), GetParam().expected)
        << GetParam().family << ": " << GetParam().line;
}

// The families mark movement differently. A&D and MT-SICS say it in the leading letters. In the
// Sartorius rows a number with its unit is stable, and one with blanks in the unit's place is
// moving. In the Ohaus rows a trailing '?' means moving. A bare "12.34" without such padding fits
// none of them and stays Unknown, as does a reading with extra words behind the unit.
INSTANTIATE_TEST_SUITE_P(
    Samples, ReadingSampleTest,
    ::testing::Values(SampleCase{"A&D", "ST,+00123.45  g\r\n", Stability::Stable},
                      SampleCase{"A&D", "US,+00123.40  g\r\n", Stability::Unstable},
                      SampleCase{"A&D", "US,-00000.02  g\r\n", Stability::Unstable},
                      SampleCase{"A&D", "OL,+9999999E+19\r\n", Stability::Overload},
                      SampleCase{"A&D", "QT,+00000125 PC\r\n", Stability::Stable},
                      SampleCase{"A&D gross", "ST,GS,   123.4,kg\r\n", Stability::Stable},
                      SampleCase{"A&D gross", "US,GS,   124.7,kg\r\n", Stability::Unstable},
                      SampleCase{"A&D no line end", "US,+00123.40  g", Stability::Unstable},
                      SampleCase{"MT-SICS", "S S     100.00 g\r\n", Stability::Stable},
                      SampleCase{"MT-SICS", "S D     100.02 g\r\n", Stability::Unstable},
                      SampleCase{"MT-SICS", "S +\r\n", Stability::Overload},
                      SampleCase{"MT-SICS", "S -\r\n", Stability::Overload},
                      SampleCase{"MT-SICS", "S I\r\n", Stability::Unknown},
                      SampleCase{"MT-SICS", "SI\r\n", Stability::Unknown},
                      SampleCase{"Sartorius 16", "+    123.45 g  \r\n", Stability::Stable},
                      SampleCase{"Sartorius 16", "+    123.45    \r\n", Stability::Unstable},
                      SampleCase{"Sartorius 16", "-      0.20 g  \r\n", Stability::Stable},
                      SampleCase{"Sartorius 16", "+   1.23456 kg \r\n", Stability::Stable},
                      SampleCase{"Sartorius 22", "N     +    123.45 g  \r\n", Stability::Stable},
                      SampleCase{"Sartorius 22", "N     +    123.48    \r\n", Stability::Unstable},
                      SampleCase{"Sartorius 22", "G#    +    250.00 g  \r\n", Stability::Stable},
                      SampleCase{"Ohaus", "     123.4 g  \r\n", Stability::Stable},
                      SampleCase{"Ohaus", "     123.9 g ?\r\n", Stability::Unstable},
                      SampleCase{"Ohaus", "   12.345 kg ? \r\n", Stability::Unstable},
                      SampleCase{"Ohaus", "-     2.05 lb ?\r\n", Stability::Unstable},
                      SampleCase{"Ohaus", "    50.00 %\r\n", Stability::Stable},
                      SampleCase{"unknown", "12.34\r\n", Stability::Unknown},
                      SampleCase{"unknown", "+12.5\r\n", Stability::Unknown},
                      SampleCase{"unknown", "Hello, world\r\n", Stability::Unknown},
                      SampleCase{"unknown", "12.3 g extra\r\n", Stability::Unknown},
                      SampleCase{"unknown", "ABC?\r\n", Stability::Unknown},
                      SampleCase{"Toledo frame",
                                 "\x02"
                                 ":0 001234000000\r",
                                 Stability::Unknown},
                      SampleCase{"empty", "\r\n", Stability::Unknown},
                      SampleCase{"empty", "", Stability::Unknown}));

// Copies the result into a string of its own, so an expectation does not depend on what the filter
// does with its buffer in the next call.
std::string Filtered(StableLineFilter& filter, const std::string& chunk) {
    const auto& kept =
        filter.Filter(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
    return std::string(kept.begin(), kept.end());
}

// All four chunks go through one filter, and each ends with a complete line, so nothing is carried
// over between them. The last chunk shows that Unknown lines are kept: only a positive sign of
// movement or overload drops a line.
TEST(StableLineFilterTest, DropsMovingAndOverloadedLinesOfAChunk) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+00123.40  g\r\nST,+00123.45  g\r\nOL,+9999999E+19\r\n"),
              "ST,+00123.45  g\r\n");
    EXPECT_EQ(Filtered(filter, "S D     100.02 g\r\nS S     100.00 g\r\n"), "S S     100.00 g\r\n");
    EXPECT_EQ(Filtered(filter, "     123.9 g ?\r\n"), "");
    EXPECT_EQ(Filtered(filter, "hello\r\n12.3\r\n"), "hello\r\n12.3\r\n");
}

TEST(StableLineFilterTest, ALineCutByAChunkEndIsJudgedWhole) {
    StableLineFilter filter;
    // Nothing may come out yet, because this start already looks like a moving line and typed
    // characters could not be taken back.
    EXPECT_EQ(Filtered(filter, "US,+0012"), "");
    // The rest of the moving line is dropped, the next line judged on its own; a start that can
    // no longer become a moving line is typed at once.
    EXPECT_EQ(Filtered(filter, "3.40  g\r\nST,+0012"), "ST,+0012");
    // The start of this line has already gone out, so the rest must follow as it is. Judged by
    // itself, "3.45  g" would be a different line.
    EXPECT_EQ(Filtered(filter, "3.45  g\r\n"), "3.45  g\r\n");
    EXPECT_EQ(Filtered(filter, "Hello,"), "Hello,");
    EXPECT_EQ(Filtered(filter, " world\r\n"), " world\r\n");
}

// One printed line and whether it should come out at all; there is no third outcome in which part
// of it does.
struct SplitCase {
    const char* family;
    const char* line;
    bool typed;
};

class LineSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Wherever a chunk end cuts the line, the line is typed whole or not at all, and a typed line is
// complete once the chunk with its end has been filtered.
TEST_P(LineSplitTest, TheLinesFateDoesNotDependOnTheCut) {
    const std::string line = GetParam().line;
    const std::string expected = GetParam().typed ? line : "";
    // The cut runs from 0 to the full length, so either chunk may be empty, and one of the cuts
    // falls between CR and LF.
    for (std::size_t cut = 0; cut <= line.size(); ++cut) {
        // A new filter for each cut keeps the result of one split from leaning on the state left
        // by another.
        StableLineFilter filter;
        std::string typed = Filtered(filter, line.substr(0, cut));
        typed += Filtered(filter, line.substr(cut));
        EXPECT_EQ(typed, expected) << GetParam().family << " cut after " << cut;
        // The next line is judged on its own.
        EXPECT_EQ(Filtered(filter, "ST,+00001.00  g\r\n"), "ST,+00001.00  g\r\n");
    }
    StableLineFilter filter;
    std::string typed;
    // The hardest split: the filter has to decide with one more byte each time, and passes through
    // each possible unfinished state of the line.
    for (char c : line) typed += Filtered(filter, std::string(1, c));
    EXPECT_EQ(typed, expected) << GetParam().family << " byte by byte";
}

// The typed rows are the stable and the unrecognised ones. "12.5 kg net" begins like a weight with
// a unit and becomes unrecognised only through its last word, so it tests that a line held on
// suspicion is released complete.
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, LineSplitTest,
    ::testing::Values(SplitCase{"A&D", "ST,+00123.45  g\r\n", true},
                      SplitCase{"A&D", "US,+00123.40  g\r\n", false},
                      SplitCase{"A&D", "OL,+9999999E+19\r\n", false},
                      SplitCase{"A&D gross", "ST,GS,   123.4,kg\r\n", true},
                      SplitCase{"A&D gross", "US,GS,   124.7,kg\r\n", false},
                      SplitCase{"MT-SICS", "S S     100.00 g\r\n", true},
                      SplitCase{"MT-SICS", "S D     100.02 g\r\n", false},
                      SplitCase{"MT-SICS", "S +\r\n", false},
                      SplitCase{"Sartorius 16", "+    123.45 g  \r\n", true},
                      SplitCase{"Sartorius 16", "+    123.45    \r\n", false},
                      SplitCase{"Sartorius 22", "N     +    123.45 g  \r\n", true},
                      SplitCase{"Sartorius 22", "N     +    123.48    \r\n", false},
                      SplitCase{"Ohaus", "     123.4 g  \r\n", true},
                      SplitCase{"Ohaus", "     123.9 g ?\r\n", false},
                      SplitCase{"Ohaus", "-     2.05 lb ?\r\n", false},
                      SplitCase{"unknown", "12.5 kg net\r\n", true},
                      SplitCase{"unknown", "Hello, world\r\n", true}));

TEST(StableLineFilterTest, ALoneCrEndsTheLineAndItsLateLfFollowsIt) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+00123.40  g\r"), "");
    // The LF at the front belongs to the moving line dropped before it, so it is missing from the
    // expected text.
    EXPECT_EQ(Filtered(filter, "\nST,+00123.45  g\r"), "ST,+00123.45  g\r");
    // Here the line before was typed, so the first LF follows it out; the second is an empty line
    // of its own and is kept too.
    EXPECT_EQ(Filtered(filter, "\n\n"), "\n\n");
}

TEST(StableLineFilterTest, ALongLineWithoutAnEndIsNotHeldForever) {
    StableLineFilter filter;
    // One blank more than the filter holds, so the limit is passed whatever its value, even
    // without counting the "+" already waiting.
    const std::string blanks(StableLineFilter::kLongestHeldLine + 1, ' ');
    EXPECT_EQ(Filtered(filter, "+"), "");
    // Giving up on the line releases the held "+" ahead of the blanks, so no byte is lost or
    // reordered.
    EXPECT_EQ(Filtered(filter, blanks), "+" + blanks);
    // The line was let go before its end came, so its remainder is passed on without a new
    // verdict.
    EXPECT_EQ(Filtered(filter, "1\r\n"), "1\r\n");
}

TEST(StableLineFilterTest, ResetForgetsALineInProgress) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+0012"), "");
    // Without this the next chunk would complete "US,+001212.5", a moving line, and nothing would
    // be typed.
    filter.Reset();
    EXPECT_EQ(Filtered(filter, "12.5\r\n"), "12.5\r\n");
}

}  // namespace
}  // namespace vantrel::test
