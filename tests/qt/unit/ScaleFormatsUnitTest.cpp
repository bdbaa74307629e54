// The simulator's lines, byte for byte as the scales print them.
#include <gtest/gtest.h>

#include "ScaleFormats.h"

namespace vantrel::scalesim {
namespace {

struct FormatCase {
    const char* format;
    Reading reading;
    std::string line;
};

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, PrintTheScalesOwnLine) {
    EXPECT_EQ(FormatReading(GetParam().format, GetParam().reading), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, Formats,
    ::testing::Values(FormatCase{"and", {123.45, 0, true}, "ST,+00123.45  g\r\n"},
                      FormatCase{"and", {-0.5, 0, false}, "US,-00000.50  g\r\n"},
                      FormatCase{"and-gs", {12.5, 0, true}, "ST,GS,    12.5,kg\r\n"},
                      FormatCase{"sics", {100.0, 0, true}, "S S     100.00 g\r\n"},
                      FormatCase{"sics", {100.0, 0, false}, "S D     100.00 g\r\n"},
                      FormatCase{"sbi", {123.56, 0, true}, "+    123.56 g  \r\n"},
                      FormatCase{"ohaus", {302.4, 0, false}, "     302.4 g ?\r\n"},
                      FormatCase{"ohaus", {302.4, 0, true}, "     302.4 g  \r\n"},
                      FormatCase{"nonesuch", {1, 0, true}, ""}));

TEST(Toledo, FrameHasStatusDigitsCrAndAChecksumThatZeroesTheSum) {
    const std::string frame = FormatReading("toledo", Reading{12.5, 1.5, false});
    ASSERT_EQ(frame.size(), 18u);
    EXPECT_EQ(frame[0], '\x02');
    EXPECT_EQ(frame.substr(4, 12), "000125000015");
    EXPECT_EQ(frame[16], '\r');
    EXPECT_TRUE(frame[2] & 0x08) << "motion bit of an unstable reading";
    unsigned sum = 0;
    for (unsigned char c : frame) sum += c;
    EXPECT_EQ(sum & 0x7F, 0u);
    EXPECT_FALSE(FormatReading("toledo", Reading{12.5, 0, true})[2] & 0x08);
}

}  // namespace
}  // namespace vantrel::scalesim
