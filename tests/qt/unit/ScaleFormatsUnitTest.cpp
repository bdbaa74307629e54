// The simulator's lines, byte for byte as the scales print them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScaleFormats.h"
#include "readings/ScaleReading.h"

namespace vantrel::scalesim {
namespace {

// Checks the simulator in both directions: FormatReading turns a weight, a second number and a
// stable flag into a scale's line, and RequestReader counts the requests that reach the scale. The
// first table compares whole strings, so padding, sign and line end all count. The last tests pass
// FormatReading's output to ParseScaleReading, so a changed layout has to suit both the fixed
// strings and the parser. The Toledo frame is tested apart from the text lines because it has
// status bytes, a checksum and both numbers.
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
    // Two fields of six digits without a decimal point, in tenths here: 12.5 is 000125 and 1.5 is
    // 000015.
    EXPECT_EQ(frame.substr(4, 12), "000125000015");
    EXPECT_EQ(frame[16], '\r');
    EXPECT_TRUE(frame[2] & 0x08) << "motion bit of an unstable reading";
    unsigned sum = 0;
    for (unsigned char c : frame) sum += c;
    // The checksum brings the sum of all 18 bytes to a multiple of 128.
    EXPECT_EQ(sum & 0x7F, 0u);
    EXPECT_FALSE(FormatReading("toledo", Reading{12.5, 0, true})[2] & 0x08);
}

}  // namespace
}  // namespace vantrel::scalesim

namespace vantrel::scalesim {
namespace {

struct RequestCase {
    const char* format;
    std::vector<std::string> pieces;  // as they arrive
    int requests;
};

class Requests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Requests, AreCountedPerFamily) {
    RequestReader reader(GetParam().format);
    int total = 0;
    // One reader takes all the pieces, so the start of a request has to survive from one Feed to
    // the next.
    for (const auto& piece : GetParam().pieces) total += reader.Feed(piece);
    EXPECT_EQ(total, GetParam().requests) << GetParam().format;
}

// The pieces "Q", "\r", "\nQ\n" give 2: the first request is split over three pieces, and the
// second ends with a bare line feed. A line has to match as a whole, so QQ and SIR count nothing.
// An "sbi" request is Escape and P, counted even without a line end.
INSTANTIATE_TEST_SUITE_P(
    Table, Requests,
    ::testing::Values(RequestCase{"and", {"Q\r\n"}, 1}, RequestCase{"and", {"Q", "\r", "\nQ\n"}, 2},
                      RequestCase{"and", {"SI\r\n", "IP\r\n", "QQ\r\n"}, 0},
                      RequestCase{"and-gs", {"Q\r\n"}, 1}, RequestCase{"sics", {"SI\r\nS\r\n"}, 2},
                      RequestCase{"sics", {"Q\r\n", "SIR\r\n"}, 0},
                      RequestCase{"sbi", {"\x1BP\r\n", "\x1B", "P"}, 2},
                      RequestCase{"sbi", {"P\r\n", "\x1BT"}, 0},
                      RequestCase{"ohaus", {"IP\r\n"}, 1}, RequestCase{"ohaus", {"P\r\n"}, 0},
                      RequestCase{"toledo", {"Q\r\n"}, 0}));

}  // namespace
}  // namespace vantrel::scalesim

namespace vantrel::scalesim {
namespace {

// The core's reader of printouts reads the simulator's lines of every family as the scales mean
// them: the status, the sign and the value.
TEST(Parsed, EachFamilysLinesAsPrinted) {
    for (const char* format : {"and", "and-gs", "sics", "sbi", "ohaus"}) {
        for (const double weight : {0.0, 12.5, 302.4, -1.3}) {
            for (const bool stable : {true, false}) {
                const std::string line = FormatReading(format, {weight, 0, stable});
                const auto reading = ParseScaleReading(line);
                // Ends the test here on an empty result, since the checks below dereference it.
                ASSERT_TRUE(reading.has_value()) << format << " " << line;
                EXPECT_EQ(reading->status, stable ? ReadingStatus::Stable : ReadingStatus::Moving)
                    << format << " " << line;
                // The formats print different numbers of decimals, hence the tolerance; a lost
                // sign still fails, as -1.3 and 1.3 are 2.6 apart.
                EXPECT_NEAR(reading->Value(), weight, 0.05) << format << " " << line;
            }
        }
    }
}

TEST(Parsed, TheToledoFramesStatusAndSign) {
    for (const double weight : {12.5, -1.5}) {
        for (const bool stable : {true, false}) {
            const auto reading = ParseScaleReading(FormatReading("toledo", {weight, 1.5, stable}));
            ASSERT_TRUE(reading.has_value()) << weight;
            EXPECT_EQ(reading->family, ReadingFamily::Toledo);
            EXPECT_EQ(reading->status, stable ? ReadingStatus::Stable : ReadingStatus::Moving);
            EXPECT_EQ(reading->negative, weight < 0);
            EXPECT_EQ(reading->unit, "kg");
        }
    }
}

}  // namespace
}  // namespace vantrel::scalesim
