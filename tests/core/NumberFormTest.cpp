// The number form of a reading: decimal mark, sign, digits as the scale printed them.
#include <gtest/gtest.h>

#include <string>

#include "output/NumberForm.h"

namespace vantrel::test {
namespace {

struct FormCase {
    const char* line;
    DecimalMarkChoice choice;
    const char* desktopMark;
    const char* text;
};

class NumberFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(NumberFormTest, WritesTheValueInTheChosenForm) {
    const auto reading = ParseScaleReading(GetParam().line);
    ASSERT_TRUE(reading.has_value()) << GetParam().line;
    const NumberForm form = NumberForm::Of(GetParam().choice, GetParam().desktopMark);
    EXPECT_EQ(form.Format(*reading), GetParam().text) << GetParam().line;
}

using C = DecimalMarkChoice;
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormTest,
    ::testing::Values(
        // No '+', no leading zeros or blanks; the minus and the scale's decimals kept.
        FormCase{"ST,+00012.30  g\r\n", C::Point, ",", "12.30"},
        FormCase{"ST,+00012.30  g\r\n", C::Comma, ".", "12,30"},
        FormCase{"S S     -0.042 kg\r\n", C::Desktop, ",", "-0,042"},
        FormCase{"S S     -0.042 kg\r\n", C::Desktop, ".", "-0.042"},
        FormCase{"ST,+00012.368 kg\r\n", C::Comma, "", "12,368"},
        FormCase{"ST,+001200    g\r\n", C::Comma, ",", "1200"},
        // A desktop whose mark is of its own script keeps it.
        FormCase{"ST,-00001.50  g\r\n", C::Desktop, "\xD9\xAB",
                 "-1\xD9\xAB"
                 "50"},
        // A desktop that names no usable mark: the point stands in.
        FormCase{"ST,+00012.30  g\r\n", C::Desktop, "", "12.30"},
        FormCase{"ST,+00012.30  g\r\n", C::Desktop, "5", "12.30"},
        FormCase{"ST,+00012.30  g\r\n", C::Desktop, "--", "12.30"},
        // Lines of the shapes other makers print take the same form.
        FormCase{"ST,GS    85.50g  \r\n", C::Comma, ".", "85,50"},
        FormCase{"S-  186.65g \r", C::Desktop, ",", "-186,65"},
        FormCase{"+  1234.5 G S\r\n", C::Point, ",", "1234.5"},
        FormCase{"\x02-   0.40G\x03", C::Comma, ".", "-0,40"},
        FormCase{"\r+001234.  lb G  \x03", C::Comma, ".", "1234"},
        FormCase{"+  123.5[6]g  \r\n", C::Comma, ".", "123,56"},
        FormCase{"\x02"
                 "01.250\r",
                 C::Desktop, ",", "1,250"},
        FormCase{"ST,GS,1\xe4,000013.5 kg\r\n", C::Comma, ".", "13,5"}));

TEST(NumberFormTest, ACommaMarkSeparatesTheLogWithSemicolons) {
    EXPECT_EQ(NumberForm(",").ListSeparator(), ';');
    EXPECT_EQ(NumberForm(".").ListSeparator(), ',');
    EXPECT_EQ(NumberForm("\xD9\xAB").ListSeparator(), ',');
}

TEST(NumberFormTest, AReadingWithoutValueWritesNothing) {
    const auto overload = ParseScaleReading("OL,+9999999E+19\r\n");
    ASSERT_TRUE(overload.has_value());
    EXPECT_EQ(NumberForm(",").Format(*overload), "");
}

}  // namespace
}  // namespace vantrel::test
