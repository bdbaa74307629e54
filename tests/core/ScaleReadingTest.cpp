// Printouts of every family as the makers' manuals show them, read into readings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "readings/ReadingLine.h"
#include "readings/ReadingStarts.h"
#include "readings/ScaleReading.h"

namespace vantrel::test {
namespace {

using F = ReadingFamily;
using S = ReadingStatus;
using K = WeightKind;

// Pairs raw printouts with the reading that ParseScaleReading must make of them. Each row goes
// through two tests: one compares the parsed fields, the other feeds the beginnings of an
// unsettled line to MayBecomeUnstableReading. A second table holds lines that must give no reading
// at all. Toledo frames come from a helper that can add the check byte, and the test for splitting
// a byte stream into lines uses the same helper.
struct PrintoutCase {
    std::string line;
    F family;
    S status;
    K kind;
    const char* text;  // the value with its minus; "" without a value
    const char* unit;
    // Left out in rows that expect no error text. Status Error does not imply one: the Toledo row
    // with B 0x70 is an Error with an empty text.
    const char* error = "";
};

// GoogleTest finds this function through the parameter's namespace and uses it to show a row.
// Bytes outside printable ASCII come out as decimal codes, so a line end shows as <13><10> and an
// STX as <2>.
void PrintTo(const PrintoutCase& c, std::ostream* out) {
    *out << '"';
    // Unsigned, because a signed char would turn a byte such as 0x80 into -128 and print it as
    // <-128>.
    for (unsigned char ch : c.line) {
        if (ch < 32 || ch >= 127) {
            *out << '<' << int(ch) << '>';
        } else {
            *out << ch;
        }
    }
    *out << '"';
}

class PrintoutTest : public ::testing::TestWithParam<PrintoutCase> {};

TEST_P(PrintoutTest, ReadsAsTheScaleMeantIt) {
    const PrintoutCase& c = GetParam();
    const auto reading = ParseScaleReading(c.line);
    // Ends the test here when there is no reading, since the checks below dereference it.
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->family, c.family) << FamilyName(reading->family);
    EXPECT_EQ(reading->status, c.status) << StatusName(reading->status);
    EXPECT_EQ(reading->kind, c.kind) << KindName(reading->kind);
    // Compared as text, not as a number, so that lost decimals are noticed: "-1.20" must not come
    // back as "-1.2".
    EXPECT_EQ(reading->Text(), c.text);
    EXPECT_EQ(reading->unit, c.unit);
    EXPECT_EQ(reading->error, c.error);
}

// A filter of stable readings may type a line's start early only when the start rules out an
// unsettled reading; so every start of such a line must say it may still become one.
TEST_P(PrintoutTest, EveryStartOfAnUnsettledLineMayStillBecomeOne) {
    const PrintoutCase& c = GetParam();
    // Only stable rows leave here; overload, underload and error rows go on together with the
    // moving ones.
    if (c.status == S::Stable) return;
    // An SMA line opens with a line feed, which alone says nothing about the reading. For "\n 1NM"
    // `body` is 1, and the first start tried is the line feed with the blank after it.
    std::size_t body = 0;
    while (body < c.line.size() && c.line[body] == '\n') ++body;
    // `end` is the length of the start, so the loop stops as soon as the start would include the
    // CR. For "S +\r\n" the starts tried are "S", "S " and "S +". A Toledo check byte after the CR
    // is never part of one.
    for (std::size_t end = body + 1; end < c.line.size() && c.line[end - 1] != '\r'; ++end) {
        EXPECT_TRUE(MayBecomeUnstableReading(std::string_view(c.line).substr(0, end)))
            << c.line.substr(0, end);
    }
}

// GS, NT or TR after the header gives the kind; without one it stays Unsaid. Zeros used as padding
// go, but one digit stays before the point: -00000.02 reads as -0.02. For OL the sign alone
// chooses between Overload and Underload, and the digits are not taken as a value. Two digits
// before the header change nothing, and the last row shows that the line end may be absent.
INSTANTIATE_TEST_SUITE_P(
    AandD, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"ST,+00123.45  g\r\n", F::AandD, S::Stable, K::Unsaid, "123.45", "g"},
        PrintoutCase{"US,-00000.02  g\r\n", F::AandD, S::Moving, K::Unsaid, "-0.02", "g"},
        PrintoutCase{"OL,+9999999E+19\r\n", F::AandD, S::Overload, K::Unsaid, "", ""},
        PrintoutCase{"OL,-9999999E+19\r\n", F::AandD, S::Underload, K::Unsaid, "", ""},
        PrintoutCase{"QT,+00000125 PC\r\n", F::AandD, S::Stable, K::Unsaid, "125", "PC"},
        PrintoutCase{"ST,GS,+00012.34,kg\r\n", F::AandD, S::Stable, K::Gross, "12.34", "kg"},
        PrintoutCase{"US,NT,-00001.20,kg\r\n", F::AandD, S::Moving, K::Net, "-1.20", "kg"},
        PrintoutCase{"ST,TR,+00002.00,kg\r\n", F::AandD, S::Stable, K::Tare, "2.00", "kg"},
        PrintoutCase{"01ST,GS,+00012.34,kg\r\n", F::AandD, S::Stable, K::Gross, "12.34", "kg"},
        PrintoutCase{"12US,+00123.40  g\r\n", F::AandD, S::Moving, K::Unsaid, "123.40", "g"},
        PrintoutCase{"ST,GS,    12.5,kg\r\n", F::AandD, S::Stable, K::Gross, "12.5", "kg"},
        PrintoutCase{"ST,+00123.45  g", F::AandD, S::Stable, K::Unsaid, "123.45", "g"}));

// The second field gives the status: S is stable, D is moving, and a lone plus or minus is over or
// under the range. The error text is just the code, so "S I" gives "I", while "ES" is kept whole.
INSTANTIATE_TEST_SUITE_P(
    MtSics, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"S S     12.345 g\r\n", F::MtSics, S::Stable, K::Unsaid, "12.345", "g"},
        PrintoutCase{"S S     -0.042 kg\r\n", F::MtSics, S::Stable, K::Unsaid, "-0.042", "kg"},
        PrintoutCase{"S D    100.02 g\r\n", F::MtSics, S::Moving, K::Unsaid, "100.02", "g"},
        PrintoutCase{"S +\r\n", F::MtSics, S::Overload, K::Unsaid, "", ""},
        PrintoutCase{"S -\r\n", F::MtSics, S::Underload, K::Unsaid, "", ""},
        PrintoutCase{"S I\r\n", F::MtSics, S::Error, K::Unsaid, "", "", "I"},
        PrintoutCase{"ES\r\n", F::MtSics, S::Error, K::Unsaid, "", "", "ES"},
        PrintoutCase{"ET\r\n", F::MtSics, S::Error, K::Unsaid, "", "", "ET"},
        PrintoutCase{"EL\r\n", F::MtSics, S::Error, K::Unsaid, "", "", "EL"}));

// A blank unit field is how these lines say that the weight is moving, so such rows expect Moving
// together with an empty unit. The longer form puts a code in front that gives the kind, and there
// High still carries it: "N        High" is a Net overload without a value. For errors the text
// keeps the word and the number, "Err 123".
INSTANTIATE_TEST_SUITE_P(
    Sartorius, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"+   123.45 g  \r\n", F::Sartorius16, S::Stable, K::Unsaid, "123.45", "g"},
        PrintoutCase{"-     0.20 g  \r\n", F::Sartorius16, S::Stable, K::Unsaid, "-0.20", "g"},
        PrintoutCase{"+  1.23456 kg \r\n", F::Sartorius16, S::Stable, K::Unsaid, "1.23456", "kg"},
        PrintoutCase{"+   123.45    \r\n", F::Sartorius16, S::Moving, K::Unsaid, "123.45", ""},
        PrintoutCase{"    123.45    \r\n", F::Sartorius16, S::Moving, K::Unsaid, "123.45", ""},
        PrintoutCase{"    Low\r\n", F::Sartorius16, S::Underload, K::Unsaid, "", ""},
        PrintoutCase{"   High\r\n", F::Sartorius16, S::Overload, K::Unsaid, "", ""},
        PrintoutCase{"Err 123\r\n", F::Sartorius16, S::Error, K::Unsaid, "", "", "Err 123"},
        PrintoutCase{"N     +   123.45 g  \r\n", F::Sartorius22, S::Stable, K::Net, "123.45", "g"},
        PrintoutCase{"G     +  1000.00 g  \r\n", F::Sartorius22, S::Stable, K::Gross, "1000.00",
                     "g"},
        PrintoutCase{"T     +    12.00 g  \r\n", F::Sartorius22, S::Stable, K::Tare, "12.00", "g"},
        PrintoutCase{"Diff  -     3.10 g  \r\n", F::Sartorius22, S::Stable, K::Difference, "-3.10",
                     "g"},
        PrintoutCase{"G#    +   250.00 g  \r\n", F::Sartorius22, S::Stable, K::Gross, "250.00",
                     "g"},
        PrintoutCase{"N     +   123.48    \r\n", F::Sartorius22, S::Moving, K::Net, "123.48", ""},
        // Lines whose blanks after the unit were cut on the way, the value a column wider.
        PrintoutCase{"N     +   1005.50 g\r\n", F::Sartorius22, S::Stable, K::Net, "1005.50", "g"},
        PrintoutCase{"G     -     3.1 kg\r\n", F::Sartorius22, S::Stable, K::Gross, "-3.1", "kg"},
        PrintoutCase{"N        High\r\n", F::Sartorius22, S::Overload, K::Net, "", ""}));

// A question mark after the unit means moving, and its absence means stable. The kind may stand
// before the value, as "Net:" or "G", or far behind it, as "Net" or "NET"; upper and lower case
// both count there.
INSTANTIATE_TEST_SUITE_P(
    Ohaus, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"     123.4 g  \r\n", F::Ohaus, S::Stable, K::Unsaid, "123.4", "g"},
        PrintoutCase{"     123.9 g ?\r\n", F::Ohaus, S::Moving, K::Unsaid, "123.9", "g"},
        PrintoutCase{"   12.345 kg ? \r\n", F::Ohaus, S::Moving, K::Unsaid, "12.345", "kg"},
        PrintoutCase{"-     2.05 lb ?\r\n", F::Ohaus, S::Moving, K::Unsaid, "-2.05", "lb"},
        PrintoutCase{"     123.4 g ?          Net\r\n", F::Ohaus, S::Moving, K::Net, "123.4", "g"},
        PrintoutCase{"     123.4 g            NET\r\n", F::Ohaus, S::Stable, K::Net, "123.4", "g"},
        PrintoutCase{"Net:     12.34 kg\r\n", F::Ohaus, S::Stable, K::Net, "12.34", "kg"},
        PrintoutCase{"G      500.0 g ?\r\n", F::Ohaus, S::Moving, K::Gross, "500.0", "g"},
        PrintoutCase{"T       20.0 g\r\n", F::Ohaus, S::Stable, K::Tare, "20.0", "g"},
        PrintoutCase{"    50.00 %\r\n", F::Ohaus, S::Stable, K::Unsaid, "50.00", "%"}));

// STX, A, B, C, weight, tare, CR, checksum.
std::string Toledo(char a, char b, char c, const std::string& digits, bool checksum = true) {
    // Begins with a string of one character, so that each plus appends. Adding the bare characters
    // would sum their codes to an int.
    std::string frame = std::string(1, '\x02') + a + b + c + digits + '\r';
    // Computed over everything so far, from the STX to the CR, so it must come after both.
    if (checksum) frame += static_cast<char>(CheckByteAfterLine(frame));
    return frame;
}

// The low three bits of A, less two, give the decimals: 0x24 gives 2, 0x23 gives 1, and 0x20 gives
// -2, so 000012 becomes 1200. Six digits of weight come first, then six of tare, which does not
// change the value: 000125 with tare 000015 is 12.5. Unlike the other families, out of range rows
// keep their digits. The last row adds a check byte that does not fit, which makes it an Error
// although the weight is still read.
INSTANTIATE_TEST_SUITE_P(Toledo, PrintoutTest,
                         ::testing::Values(
                             // A 0x24: two decimals; B 0x30: kg, gross, still.
                             PrintoutCase{Toledo(0x24, 0x30, 0x20, "001234000000"), F::Toledo,
                                          S::Stable, K::Gross, "12.34", "kg"},
                             // B 0x39: net, motion, kg; the checksum left out.
                             PrintoutCase{Toledo(0x23, 0x39, 0x20, "000125000015", false),
                                          F::Toledo, S::Moving, K::Net, "12.5", "kg"},
                             // B 0x22: negative, lb; no point.
                             PrintoutCase{Toledo(0x22, 0x22, 0x20, "000042000000"), F::Toledo,
                                          S::Stable, K::Gross, "-42", "lb"},
                             // A 0x20: the digits count hundreds.
                             PrintoutCase{Toledo(0x20, 0x30, 0x20, "000012000000"), F::Toledo,
                                          S::Stable, K::Gross, "1200", "kg"},
                             // B 0x34: out of range.
                             PrintoutCase{Toledo(0x24, 0x34, 0x20, "999999000000"), F::Toledo,
                                          S::Overload, K::Gross, "9999.99", "kg"},
                             PrintoutCase{Toledo(0x24, 0x36, 0x20, "999999000000"), F::Toledo,
                                          S::Underload, K::Gross, "-9999.99", "kg"},
                             // C 0x21: grams.
                             PrintoutCase{Toledo(0x25, 0x30, 0x21, "012345000000"), F::Toledo,
                                          S::Stable, K::Gross, "12.345", "g"},
                             // B 0x70: power not yet zeroed.
                             PrintoutCase{Toledo(0x24, 0x70, 0x20, "000100000000"), F::Toledo,
                                          S::Error, K::Gross, "1.00", "kg"},
                             PrintoutCase{Toledo(0x24, 0x30, 0x20, "001234000000", false) + '\x55',
                                          F::Toledo, S::Error, K::Gross, "12.34", "kg",
                                          "checksum"}));

// The character after the line feed is the status: blank and Z are stable, O is over, U is under
// and E is an error. Then come a digit, which does not alter the reading, the kind letter, and M
// when moving. Dashes in place of digits leave both value and unit empty, even though "kg" is
// printed, while the E row keeps its value.
INSTANTIATE_TEST_SUITE_P(
    Sma, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"\n 1G      12.345 kg\r", F::Sma, S::Stable, K::Gross, "12.345", "kg"},
        PrintoutCase{"\n 1NM     -1.20 lb \r", F::Sma, S::Moving, K::Net, "-1.20", "lb"},
        PrintoutCase{"\nZ1G        0.00 kg\r", F::Sma, S::Stable, K::Gross, "0.00", "kg"},
        PrintoutCase{"\nO1G  ----------kg \r", F::Sma, S::Overload, K::Gross, "", ""},
        PrintoutCase{"\nU1G  ----------kg \r", F::Sma, S::Underload, K::Gross, "", ""},
        PrintoutCase{"\nE1G        0.00 kg\r", F::Sma, S::Error, K::Gross, "0.00", "kg", "E"},
        PrintoutCase{"\n 2T       1.500 kg\r", F::Sma, S::Stable, K::Tare, "1.500", "kg"}));

// Takes plain strings, as there is nothing to expect but an empty result.
class UnknownLineTest : public ::testing::TestWithParam<std::string> {};

TEST_P(UnknownLineTest, IsNoReading) {
    EXPECT_FALSE(ParseScaleReading(GetParam()).has_value());
}

// Many of these are near misses that differ from a good line in one place: a header without a
// value, "XX" for the header, "ZZ" for the kind, "Q" for the code in front, or words after the
// unit. A number by itself is refused too, with or without a sign. The row of 200 digits has the
// form of a weight in grams but is far too long for one.
INSTANTIATE_TEST_SUITE_P(
    Text, UnknownLineTest,
    ::testing::Values("", "\r\n", "12.34\r\n", "+12.5\r\n", "Hello, world\r\n", "12.3 g extra\r\n",
                      "ABC?\r\n", "ST,\r\n", "XX,+00123.45  g\r\n", "ST,ZZ,+00012.34,kg\r\n",
                      "S S\r\n", "S X 12 g\r\n", "Err\r\n", "Q     +   123.45 g  \r\n",
                      std::string("\x02:0 00123\r", 11), std::string(200, '1') + " g\r\n"));

TEST(ScaleReadingTest, KeepsTheScalesDecimalsAndGivesTheValue) {
    const auto reading = ParseScaleReading("ST,-00012.30  g\r\n");
    ASSERT_TRUE(reading.has_value());
    // `number` holds neither the minus nor the padding zeros; Text puts the minus back. The
    // decimals must be counted from this text, because the value -12.3 no longer shows that the
    // scale printed two.
    EXPECT_EQ(reading->number, "12.30");
    EXPECT_EQ(reading->Decimals(), 2);
    // The argument replaces the decimal point only, for places where a comma is typed.
    EXPECT_EQ(reading->Text(','), "-12,30");
    EXPECT_DOUBLE_EQ(reading->Value(), -12.3);
    const auto whole = ParseScaleReading("QT,+00000125 PC\r\n");
    // Without a point there are no decimals, and the value is still exact.
    EXPECT_EQ(whole->Decimals(), 0);
    EXPECT_DOUBLE_EQ(whole->Value(), 125);
}

// Splits a stream in which frames with and without a check byte follow each other, so the length
// must be decided anew at each frame.
TEST(ReadingLineTest, ToledoChecksumBelongsToItsFrame) {
    const std::string frame = Toledo(0x24, 0x30, 0x20, "001234000000", false);
    const std::string withCheck = Toledo(0x24, 0x30, 0x20, "001234000000");
    // The frame up to its CR has 17 bytes and the check byte makes 18. The three frames therefore
    // start at 0, 18 and 35, which are the offsets used below.
    const std::string two = withCheck + frame + withCheck;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(two.data());
    EXPECT_EQ(ReadingLineLength(bytes, two.size()), 18u);
    // Without a checksum, the next frame's STX follows the CR.
    EXPECT_EQ(ReadingLineLength(bytes + 18, two.size() - 18), 17u);
    // Here the check byte is the last byte there is, and it must still be counted in.
    EXPECT_EQ(ReadingLineLength(bytes + 35, two.size() - 35), 18u);
    // A CR LF that is no frame's end stays one line end.
    EXPECT_EQ(ReadingLineLength(reinterpret_cast<const std::uint8_t*>("S S 1 g\r\nX"), 10), 9u);
    // The check byte brings the sum of the whole frame to a multiple of 128. The 17 bytes up to
    // the CR add up to 717, which leaves 77, so its low seven bits must be 51.
    unsigned sum = 0;
    for (unsigned char c : withCheck) sum += c;
    EXPECT_EQ(sum & 0x7F, 0u);
}

}  // namespace
}  // namespace vantrel::test
