// The stability marks on printed samples of each scale family, and the filter over chunks.
#include <gtest/gtest.h>

#include <string>

#include "keys/ReadingStability.h"

namespace vantrel::test {
namespace {

struct SampleCase {
    const char* family;
    const char* line;
    Stability expected;
};

class ReadingSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ReadingSampleTest, IsClassifiedByItsFormat) {
    EXPECT_EQ(ClassifyReading(GetParam().line), GetParam().expected)
        << GetParam().family << ": " << GetParam().line;
}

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

std::string Filtered(StableLineFilter& filter, const std::string& chunk) {
    const auto& kept =
        filter.Filter(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
    return std::string(kept.begin(), kept.end());
}

TEST(StableLineFilterTest, DropsMovingAndOverloadedLinesOfAChunk) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+00123.40  g\r\nST,+00123.45  g\r\nOL,+9999999E+19\r\n"),
              "ST,+00123.45  g\r\n");
    EXPECT_EQ(Filtered(filter, "S D     100.02 g\r\nS S     100.00 g\r\n"), "S S     100.00 g\r\n");
    EXPECT_EQ(Filtered(filter, "     123.9 g ?\r\n"), "");
    EXPECT_EQ(Filtered(filter, "hello\r\n12.3\r\n"), "hello\r\n12.3\r\n");
}

TEST(StableLineFilterTest, ALineCutByAChunkEndKeepsTheFateOfItsStart) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+0012"), "");
    // The rest of the moving line is dropped, the next line judged on its own.
    EXPECT_EQ(Filtered(filter, "3.40  g\r\nST,+0012"), "ST,+0012");
    EXPECT_EQ(Filtered(filter, "3.45  g\r\n"), "3.45  g\r\n");
}

TEST(StableLineFilterTest, ALoneCrEndsTheLineAndItsLateLfPasses) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+00123.40  g\r"), "");
    EXPECT_EQ(Filtered(filter, "\nST,+00123.45  g\r"), "\nST,+00123.45  g\r");
}

TEST(StableLineFilterTest, ResetForgetsALineInProgress) {
    StableLineFilter filter;
    EXPECT_EQ(Filtered(filter, "US,+0012"), "");
    filter.Reset();
    EXPECT_EQ(Filtered(filter, "12.5\r\n"), "12.5\r\n");
}

}  // namespace
}  // namespace vantrel::test
