// Printouts of every family as the makers' manuals show them, read into readings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "readings/ReadingLine.h"
#include "readings/ScaleReading.h"

namespace vantrel::test {
namespace {

using F = ReadingFamily;
using S = ReadingStatus;
using K = WeightKind;

// Feeds single printouts to ParseScaleReading and compares every part of the result: family,
// status, kind, value, unit and error. The tables are grouped by the scales that print such lines,
// and one parameterized test runs all of them. Further tests cover lines that must give no
// reading, a weight whose status comes in a line of its own, the number's different forms, and how
// ReadingLineLength cuts a byte stream into the lines the parser gets.
struct PrintoutCase {
    std::string line;
    F family;
    S status;
    K kind;
    const char* text;  // the value with its minus; "" without a value
    const char* unit;
    // Defaults to empty, so rows without an error leave it out, and the test then checks that none
    // was reported.
    const char* error = "";
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output. It must stay in the namespace of PrintoutCase, or the raw bytes of the struct are
// printed instead.
void PrintTo(const PrintoutCase& c, std::ostream* out) {
    *out << '"';
    // Read as unsigned char so that a byte such as 0xE4 prints as <228>; a signed char would be
    // negative, and would print as <-28>.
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
    // Stops the test here when there is no reading, because the lines below dereference it.
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->family, c.family) << FamilyName(reading->family);
    EXPECT_EQ(reading->status, c.status) << StatusName(reading->status);
    EXPECT_EQ(reading->kind, c.kind) << KindName(reading->kind);
    // Compared as text, not as a number, so a lost trailing zero fails: "12.50" and "12.5" are
    // different results.
    EXPECT_EQ(reading->Text(), c.text);
    EXPECT_EQ(reading->unit, c.unit);
    EXPECT_EQ(reading->error, c.error);
}

// ST gives stable and US moving; zeros in front are dropped down to one before the point, so
// -00000.02 reads -0.02. For OL the sign picks overload or underload and the filler digits are no
// value. QT is a count and stable. Two digits before the header, as in 01ST, are skipped, and the
// last row shows that the line end may be absent.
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

// The second letter carries the state: "S S" is stable, "S D" moving, and "S +" and "S -" are
// overload and underload without a value. Failures keep their code as the error: "S I" gives "I",
// while the two-letter answers give the whole word.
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

// A question mark after the unit means moving, and its absence stable. The label for the kind may
// stand before the value or far behind it, in either case, and the minus may be separated from the
// digits: "-     2.05" reads -2.05. A percent sign counts as a unit like any other.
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
    // The sum starts with a std::string so that a, b and c are appended as characters; beginning
    // with the char '\x02' would add them up as integers.
    std::string frame = std::string(1, '\x02') + a + b + c + digits + '\r';
    // Computed over the whole frame from STX to CR, so it must be appended last. Leaving it out
    // gives the shorter form, which the parser accepts as well.
    if (checksum) frame += static_cast<char>(CheckByteAfterLine(frame));
    return frame;
}

// The low three bits of A less two are the decimals: 0x24 turns 001234 into 12.34, and 0x20 gives
// -2, so 12 becomes 1200. In B, 0x01 is net, 0x02 negative, 0x04 out of range, 0x08 motion, 0x10
// kg and 0x40 not yet zeroed. 0x36 thus joins out of range and negative into underload. The last
// six digits are the tare and do not enter the value. In the final row 0x55 is not the right check
// byte, so the weight is kept but marked as an error.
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

// The character after LF is the status: blank or Z is stable, O overload, U underload and E an
// error. After the digit comes the kind, and an M behind it means motion, as in "1NM". Dashes in
// place of the number give neither value nor unit, although kg is printed; the E row keeps both
// and reports "E".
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

// The families beyond the six, read by their own layout or by the shapes printouts share.
INSTANTIATE_TEST_SUITE_P(
    TScale, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"ST,GS    85.5g  \r\n", F::Generic, S::Stable, K::Gross, "85.5", "g"},
        PrintoutCase{"US,GS   106.2g  \r\n", F::Generic, S::Moving, K::Gross, "106.2", "g"},
        PrintoutCase{"US,GS    92.6g  \r\n", F::Generic, S::Moving, K::Gross, "92.6", "g"},
        PrintoutCase{"ST,GS,   245.6 g\r\n", F::Generic, S::Stable, K::Gross, "245.6", "g"}));

// The field between the header and the weight in the first two rows holds a digit and a byte above
// 127. It must be skipped and not read as the weight, and the status still comes from ST or US.
// The last row is a bare number: it is a reading, but its status stays unsaid and not stable.
INSTANTIATE_TEST_SUITE_P(
    Cas, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"ST,GS,1\xe4,000013.5 kg\r\n", F::Generic, S::Stable, K::Gross, "13.5", "kg"},
        PrintoutCase{"US,GS,1\xa4,000013.5 kg\r\n", F::Generic, S::Moving, K::Gross, "13.5", "kg"},
        PrintoutCase{"ST,GS,000013.5kg\r\n", F::Generic, S::Stable, K::Gross, "13.5", "kg"},
        PrintoutCase{"US,NT,000013.5kg\r\n", F::Generic, S::Moving, K::Net, "13.5", "kg"},
        PrintoutCase{"000013.5\r\n", F::Generic, S::Unsaid, K::Unsaid, "13.5", ""}));

// In the short rows the letter after the number is the unit, so "G" must not be taken for gross;
// the letter behind it gives the status: S stable, U moving, E error. OL with nothing but a sign
// still tells overload from underload, and keeps its kind.
INSTANTIATE_TEST_SUITE_P(
    Kern, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"ST,GS,+01234567  oz\r\n", F::Generic, S::Stable, K::Gross, "1234567", "oz"},
        PrintoutCase{"ST,TR,+012.3456  kg\r\n", F::Generic, S::Stable, K::Tare, "12.3456", "kg"},
        PrintoutCase{"US,GS,+01234.56  lb\r\n", F::Generic, S::Moving, K::Gross, "1234.56", "lb"},
        PrintoutCase{"OL,GS,+            \r\n", F::Generic, S::Overload, K::Gross, "", ""},
        PrintoutCase{"OL,GS,-            \r\n", F::Generic, S::Underload, K::Gross, "", ""},
        PrintoutCase{"+  123.45 G S\r\n", F::Generic, S::Stable, K::Unsaid, "123.45", "G"},
        PrintoutCase{"+  123.45 G U\r\n", F::Generic, S::Moving, K::Unsaid, "123.45", "G"},
        PrintoutCase{"-    0.02 G U\r\n", F::Generic, S::Moving, K::Unsaid, "-0.02", "G"},
        PrintoutCase{"+  123.45 G E\r\n", F::Generic, S::Error, K::Unsaid, "123.45", "G"}));

// The status letter touches the sign and the unit touches the digits, so neither may rely on a
// blank between them. Without the letter the status is unsaid. CR alone and CR LF both end the
// line.
INSTANTIATE_TEST_SUITE_P(
    Shimadzu, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"-  186.65g \r", F::Generic, S::Unsaid, K::Unsaid, "-186.65", "g"},
        PrintoutCase{"S-  186.65g \r", F::Generic, S::Stable, K::Unsaid, "-186.65", "g"},
        PrintoutCase{"U-  186.65g \r", F::Generic, S::Moving, K::Unsaid, "-186.65", "g"},
        PrintoutCase{"U-  186.65g \r\n", F::Generic, S::Moving, K::Unsaid, "-186.65", "g"},
        PrintoutCase{"-  21.6865g \r", F::Generic, S::Unsaid, K::Unsaid, "-21.6865", "g"}));

// The first line has Ohaus's layout exactly (value, unit, label) and means the same there.
INSTANTIATE_TEST_SUITE_P(
    Cardinal, PrintoutTest,
    ::testing::Values(
        PrintoutCase{" 123.45 LB G    \r", F::Ohaus, S::Stable, K::Gross, "123.45", "LB"},
        PrintoutCase{" 123.45 LB G O  \r", F::Generic, S::Moving, K::Gross, "123.45", "LB"},
        PrintoutCase{"   0.00 LB G CZ \r", F::Generic, S::Stable, K::Gross, "0.00", "LB"},
        PrintoutCase{"   9.99 LB G OC \r", F::Generic, S::Overload, K::Gross, "9.99", "LB"},
        PrintoutCase{"\r+001234.  lb G  \x03", F::Generic, S::Stable, K::Gross, "1234", "lb"},
        PrintoutCase{"\r+001234.M lb G  \x03", F::Generic, S::Moving, K::Gross, "1234", "lb"}));

// The letters directly behind the value carry kind and status. G and N give the kind and imply
// stable; M, O and U alone give the status and leave the kind unsaid; "GM" gives both. The number
// is kept on overload and underload here. A unit is found only after the further status field, as
// in "G  - kg".
INSTANTIATE_TEST_SUITE_P(
    Rinstrum, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"\x02   12.50G\x03", F::Rinstrum, S::Stable, K::Gross, "12.50", ""},
        PrintoutCase{"\x02   12.50N\x03", F::Rinstrum, S::Stable, K::Net, "12.50", ""},
        PrintoutCase{"\x02   12.50M\x03", F::Rinstrum, S::Moving, K::Unsaid, "12.50", ""},
        PrintoutCase{"\x02   12.50O\x03", F::Rinstrum, S::Overload, K::Unsaid, "12.50", ""},
        PrintoutCase{"\x02-   0.40U\x03", F::Rinstrum, S::Underload, K::Unsaid, "-0.40", ""},
        PrintoutCase{"\x02   12.50G  - kg\x03", F::Rinstrum, S::Stable, K::Gross, "12.50", "kg"},
        PrintoutCase{"\x02   12.50GM -   \x03", F::Rinstrum, S::Moving, K::Gross, "12.50", ""}));

// The literals are split after \x02 because a hex escape takes in all hex digits that follow:
// "\x0201" would be one escape. '?' is no hex digit, so those rows need no split. An answer with
// '?' has a status letter and no weight; for H the whole "?H" is kept as the error. The number
// keeps its decimals, so 01.25 and 01.250 stay distinct.
INSTANTIATE_TEST_SUITE_P(
    ToledoPos, PrintoutTest,
    ::testing::Values(PrintoutCase{"\x02"
                                   "01.25\r",
                                   F::ToledoPos, S::Stable, K::Unsaid, "1.25", ""},
                      PrintoutCase{"\x02"
                                   "01.250\r",
                                   F::ToledoPos, S::Stable, K::Unsaid, "1.250", ""},
                      PrintoutCase{"\x02"
                                   "01.25N\r",
                                   F::ToledoPos, S::Stable, K::Net, "1.25", ""},
                      PrintoutCase{"\x02?A\r", F::ToledoPos, S::Moving, K::Unsaid, "", ""},
                      PrintoutCase{"\x02?B\r", F::ToledoPos, S::Overload, K::Unsaid, "", ""},
                      PrintoutCase{"\x02?D\r", F::ToledoPos, S::Underload, K::Unsaid, "", ""},
                      PrintoutCase{"\x02?H\r", F::ToledoPos, S::Error, K::Unsaid, "", "", "?H"}));

// The status lines alone; the weight line before a stable status is read in NciAnswerTest.
INSTANTIATE_TEST_SUITE_P(
    Nci, PrintoutTest,
    ::testing::Values(PrintoutCase{"\nS10\r\x03", F::Nci, S::Moving, K::Unsaid, "", ""},
                      PrintoutCase{"\nS02\r\x03", F::Nci, S::Overload, K::Unsaid, "", ""},
                      PrintoutCase{"\nS01\r\x03", F::Nci, S::Underload, K::Unsaid, "", ""},
                      PrintoutCase{"\n?\r\x03", F::Nci, S::Error, K::Unsaid, "", "", "?"}));

// The bracketed digit belongs to the number: 123.5[6] reads 123.56. The closing bracket stands
// where the blank before the unit would be, with the short and the labelled form alike.
INSTANTIATE_TEST_SUITE_P(SartoriusMore, PrintoutTest,
                         ::testing::Values(PrintoutCase{"+  123.5[6]g  \r\n", F::Sartorius16,
                                                        S::Stable, K::Unsaid, "123.56", "g"},
                                           PrintoutCase{"N     +  123.5[6]g  \r\n", F::Sartorius22,
                                                        S::Stable, K::Net, "123.56", "g"}));

// A comma may stand between number and unit. Without its header the same number falls to the
// generic family with an unsaid status. "GN" is a unit here and must not be read as gross or net.
INSTANTIATE_TEST_SUITE_P(
    AandDMore, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"ST,+000.1278,  g\r\n", F::AandD, S::Stable, K::Unsaid, "0.1278", "g"},
        PrintoutCase{"OL,+9999999E+19,  g\r\n", F::AandD, S::Overload, K::Unsaid, "", ""},
        PrintoutCase{"+0000.1278\r\n", F::Generic, S::Unsaid, K::Unsaid, "0.1278", ""},
        PrintoutCase{"ST,+00032.48 GN\r\n", F::AandD, S::Stable, K::Unsaid, "32.48", "GN"}));

// Marks wherever they stand, labels on either side, noise bytes in front of the line.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrintoutTest,
    ::testing::Values(
        PrintoutCase{"Net: 302.4 g ? N\r\n", F::Generic, S::Moving, K::Net, "302.4", "g"},
        PrintoutCase{"?  12.30 kg\r\n", F::Generic, S::Moving, K::Unsaid, "12.30", "kg"},
        PrintoutCase{"12.30kg?\r\n", F::Generic, S::Moving, K::Unsaid, "12.30", "kg"},
        PrintoutCase{"st,gs,+12.30 KG\r\n", F::Generic, S::Stable, K::Gross, "12.30", "KG"},
        PrintoutCase{"ST,GS,+12.30 kg ?\r\n", F::Generic, S::Moving, K::Gross, "12.30", "kg"},
        PrintoutCase{std::string("\0\x13ST,+00123.45  g\r\n", 19), F::AandD, S::Stable, K::Unsaid,
                     "123.45", "g"},
        PrintoutCase{"\xff+  123.45 G U\r\n", F::Generic, S::Moving, K::Unsaid, "123.45", "G"}));

// In this answer the weight and its status come as two lines. The parser reads the weight at once,
// AwaitsStatusLine tells the caller to hold it, and StatusLineAfterWeight supplies the status from
// the next line.
TEST(NciAnswerTest, TheWeightLineWaitsForItsStatusLine) {
    const auto weight = ParseScaleReading("\n00.000LB\r\n");
    ASSERT_TRUE(weight.has_value());
    // Zeros in front are cut down to one before the point, so 00.000 becomes 0.000 and not .000.
    EXPECT_EQ(weight->Text(), "0.000");
    EXPECT_EQ(weight->unit, "LB");
    EXPECT_TRUE(AwaitsStatusLine(*weight));
    // The status line is accepted with or without its leading LF, since the LF may already have
    // been taken with the line before.
    EXPECT_EQ(StatusLineAfterWeight("S00\r\x03"), S::Stable);
    EXPECT_EQ(StatusLineAfterWeight("\nS10\r\x03"), S::Moving);
    // A stable status alone carries no weight.
    EXPECT_FALSE(ParseScaleReading("S00\r\x03").has_value());
    // An ordinary reading is not mistaken for a status line, even though it starts with S as well.
    EXPECT_FALSE(StatusLineAfterWeight("ST,+00123.45  g\r\n").has_value());
    EXPECT_FALSE(AwaitsStatusLine(*ParseScaleReading("ST,+00123.45  g\r\n")));
}

// Takes bare strings, since a line that gives no reading has no family, value or unit to compare.
class UnknownLineTest : public ::testing::TestWithParam<std::string> {};

// The result must be empty and not a reading with an error status, which is kept for lines the
// scale sends as a fault.
TEST_P(UnknownLineTest, IsNoReading) {
    EXPECT_FALSE(ParseScaleReading(GetParam()).has_value());
}

// Near misses matter most here: a known header without a number ("ST,\r\n"), an unknown first or
// second header (XX, ZZ), a label outside the known set (Q), text left over after the unit, and
// two weights in one line, where either choice would be a guess. A number of 200 digits is refused
// too. "Err" needs its number, and a lone "?" has nothing to mark.
INSTANTIATE_TEST_SUITE_P(Text, UnknownLineTest,
                         ::testing::Values("", "\r\n", "Hello, world\r\n", "12.3 g extra\r\n",
                                           "ABC?\r\n", "ST,\r\n", "XX,+00123.45  g\r\n",
                                           "ST,ZZ,+00012.34,kg\r\n", "S S\r\n", "S X 12 g\r\n",
                                           "Err\r\n", "Q     +   123.45 g  \r\n",
                                           std::string("\x02:0 00123\r", 11),
                                           std::string(200, '1') + " g\r\n", "ST,GS\r\n", "?\r\n",
                                           "12.3 kg 4.5 kg\r\n", "S00\r\x03", "\x85\x12 3\r\n"));

// Answers that carry numbers and units but no weight.
INSTANTIATE_TEST_SUITE_P(Answers, UnknownLineTest,
                         ::testing::Values("I2 A \"WXS205SDU WXA-Bridge 220.00900 g\"\r\n",
                                           "I4 A \"B207696838\"\r\n", "I50 B 0  535.141 g\r\n",
                                           "I15 A 123014\r\n", "C A\r\n", "DAT A 01 10 2021\r\n",
                                           "TIM A 09 56 11\r\n", "Stat       OFF      \r\n",
                                           "Stat     Err  12    \r\n", "Total: 3 pcs 12.5 kg\r\n",
                                           "Capacity 220 g\r\n", "Date 2021-10-01\r\n",
                                           "12:30:05\r\n"));

// One reading holds its value in several forms that must agree. For -00012.30, number is "12.30"
// without sign or zeros in front, Text adds the minus and takes the decimal mark to use, and Value
// gives -12.3, where the trailing zero is lost. Code that shows a weight therefore needs Text, not
// Value.
TEST(ScaleReadingTest, KeepsTheScalesDecimalsAndGivesTheValue) {
    const auto reading = ParseScaleReading("ST,-00012.30  g\r\n");
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->number, "12.30");
    EXPECT_EQ(reading->Decimals(), 2);
    EXPECT_EQ(reading->Text(','), "-12,30");
    EXPECT_DOUBLE_EQ(reading->Value(), -12.3);
    const auto whole = ParseScaleReading("QT,+00000125 PC\r\n");
    // A count has no point, so there are no decimals and nothing is added to the text.
    EXPECT_EQ(whole->Decimals(), 0);
    EXPECT_DOUBLE_EQ(whole->Value(), 125);
}

// A frame may or may not have a check byte after its CR, so the cut depends on what follows.
// Cutting one byte short would leave the check byte at the head of the next line; one byte too
// many would take the next frame's STX.
TEST(ReadingLineTest, ToledoChecksumBelongsToItsFrame) {
    const std::string frame = Toledo(0x24, 0x30, 0x20, "001234000000", false);
    const std::string withCheck = Toledo(0x24, 0x30, 0x20, "001234000000");
    // STX, three status bytes, twelve digits and CR make 17 bytes, and the check byte makes 18.
    // The three frames therefore start at 0, 18 and 35, and the total is 53.
    const std::string two = withCheck + frame + withCheck;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(two.data());
    // The byte after the first CR is not STX, so it is counted as the check byte of this frame.
    EXPECT_EQ(ReadingLineLength(bytes, two.size()), 18u);
    // Without a checksum, the next frame's STX follows the CR.
    EXPECT_EQ(ReadingLineLength(bytes + 18, two.size() - 18), 17u);
    // At the end of the data no next frame helps to decide; the one byte left after the CR is
    // taken as the check byte.
    EXPECT_EQ(ReadingLineLength(bytes + 35, two.size() - 35), 18u);
    // A CR LF that is no frame's end stays one line end.
    EXPECT_EQ(ReadingLineLength(reinterpret_cast<const std::uint8_t*>("S S 1 g\r\nX"), 10), 9u);
    // The check byte makes the low seven bits of the sum zero. Here the 17 bytes add up to 717,
    // whose low seven bits are 77, so the check byte has to supply 51: 77 + 51 = 128.
    unsigned sum = 0;
    for (unsigned char c : withCheck) sum += c;
    EXPECT_EQ(sum & 0x7F, 0u);
}

}  // namespace
}  // namespace vantrel::test
