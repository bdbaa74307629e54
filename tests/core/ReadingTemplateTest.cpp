// The reading template: what it reads, what it refuses and why, and what it renders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/ReadingTemplate.h"

namespace vantrel::test {
namespace {

using P = TypedPiece;
using PK = TypedPiece::Kind;

// Parses template texts, renders them with a parsed scale line and compares the result piece by
// piece. Rendering gives a list in which runs of text alternate with key presses, so the
// comparison covers the order and the joining of pieces as well as their characters. Other tables
// and tests cover refused templates, the time format and the text shown for a list of pieces.
struct RenderCase {
    const char* text;
    const char* line;
    std::vector<TypedPiece> typed;
};

class TemplateRenderTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(TemplateRenderTest, RendersTheReading) {
    const auto parsed = ReadingTemplate::Parse(GetParam().text);
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    const auto reading = ParseScaleReading(GetParam().line);
    ASSERT_TRUE(reading.has_value()) << GetParam().line;
    // A fixed time with one-digit month, day, hour, minute and second, so a missing leading zero
    // would show: 2026-03-07 and 09:05:04.
    const LocalTime now{2026, 3, 7, 9, 5, 4, 60};
    // The line is passed beside the reading because {raw} shows it as printed. The comma form is
    // why 12.30 is expected as "12,30".
    EXPECT_EQ(parsed->Render(*reading, GetParam().line, NumberForm(","), now), GetParam().typed)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemplateRenderTest,
    ::testing::Values(
        RenderCase{"{value}", "ST,+00012.30  g\r\n", {P{PK::Text, "12,30"}}},
        RenderCase{"{value}{tab}{unit}",
                   "S S     -0.042 kg\r\n",
                   {P{PK::Text, "-0,042"}, P{PK::Tab, ""}, P{PK::Text, "kg"}}},
        RenderCase{"{date}{tab}{time}{tab}{value}{enter}",
                   "ST,+00001.00  g\r\n",
                   {P{PK::Text, "2026-03-07"}, P{PK::Tab, ""}, P{PK::Text, "09:05:04"},
                    P{PK::Tab, ""}, P{PK::Text, "1,00"}, P{PK::Enter, ""}}},
        // Text as it stands, runs of text joined, "{{" for a brace.
        RenderCase{
            "W={value} {unit}; {{ok}", "ST,+00002.5   kg\r\n", {P{PK::Text, "W=2,5 kg; {ok}"}}},
        RenderCase{"{status}:{value}", "US,+00012.40  g\r\n", {P{PK::Text, "moving:12,40"}}},
        // The raw line without its line end, control bytes or padding.
        RenderCase{"[{raw}]", "ST,+00012.30  g\r\n", {P{PK::Text, "[ST,+00012.30  g]"}}},
        RenderCase{"{raw}", "\n 1G      12.345 kg\r", {P{PK::Text, " 1G      12.345 kg"}}},
        // Text past ASCII stays as it is.
        RenderCase{"\xE9\x87\x8D{value}",
                   "ST,+00003.00  g\r\n",
                   {P{PK::Text,
                      "\xE9\x87\x8D"
                      "3,00"}}},
        // Lines of the shapes other makers print fill the same fields.
        RenderCase{"{value}{tab}{unit}",
                   "US,GS    92.6g  \r\n",
                   {P{PK::Text, "92,6"}, P{PK::Tab, ""}, P{PK::Text, "g"}}},
        RenderCase{"{status}:{value}", "-  186.65g \r", {P{PK::Text, "unsaid:-186,65"}}},
        RenderCase{"{value} {unit}", "\r+001234.M lb G  \x03", {P{PK::Text, "1234 lb"}}},
        RenderCase{"[{raw}]", "\x02   12.50G\x03", {P{PK::Text, "[   12.50G]"}}},
        // A template of keys only.
        RenderCase{"{enter}{enter}", "ST,+00003.00  g\r\n", {P{PK::Enter, ""}, P{PK::Enter, ""}}}));

// A template that must be refused, with the field name and the position to be reported for it.
struct ProblemCase {
    const char* text;
    const char* field;
    std::size_t offset;
};

class TemplateProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(TemplateProblemTest, SaysWhichFieldIsUnknown) {
    ReadingTemplate::Problem problem;
    EXPECT_FALSE(ReadingTemplate::Parse(GetParam().text, &problem).has_value());
    EXPECT_EQ(problem.field, GetParam().field) << GetParam().text;
    EXPECT_EQ(problem.offset, GetParam().offset) << GetParam().text;
}

// The offset counts from 0 to the opening brace of the bad field: in "{value}{tab}{Unit}" that is
// 7 + 5 = 12. Names are case-sensitive, so Unit is refused. A brace that is never closed reports
// an empty name, even when letters follow it.
INSTANTIATE_TEST_SUITE_P(Table, TemplateProblemTest,
                         ::testing::Values(ProblemCase{"{vlaue}", "vlaue", 0},
                                           ProblemCase{"{value}{tab}{Unit}", "Unit", 12},
                                           ProblemCase{"{}", "", 0},
                                           ProblemCase{"{value} {weight", "", 8},
                                           ProblemCase{"{value}{", "", 7}));

TEST(ReadingTemplateTest, TextWithoutFieldsAndAClosingBraceAlone) {
    // An empty template is valid, not an error.
    EXPECT_TRUE(ReadingTemplate::Parse("").has_value());
    const auto parsed = ReadingTemplate::Parse("a}b");
    ASSERT_TRUE(parsed.has_value());
    // A closing brace with no opening one is plain text and does not split the part around it.
    ASSERT_EQ(parsed->parts().size(), 1u);
    EXPECT_EQ(parsed->parts()[0].text, "a}b");
}

TEST(ReadingTemplateTest, TimeCarriesItsOffset) {
    EXPECT_EQ((LocalTime{2026, 12, 16, 14, 5, 9, 60}).Iso8601(), "2026-12-16T14:05:09+01:00");
    // The last field is the offset in minutes: -210 is 3 hours 30 minutes behind, so the sign
    // applies to both parts of "-03:30".
    EXPECT_EQ((LocalTime{2026, 1, 2, 3, 4, 5, -210}).Iso8601(), "2026-01-02T03:04:05-03:30");
    EXPECT_EQ((LocalTime{2026, 1, 2, 3, 4, 5, 0}).Iso8601(), "2026-01-02T03:04:05+00:00");
}

// Keys appear under the same names in braces that a template uses for them, so pressed keys stay
// visible in one line of text.
TEST(ReadingTemplateTest, PiecesShowTheirKeysForTheLog) {
    EXPECT_EQ(
        PiecesAsText({P{PK::Text, "1,5"}, P{PK::Tab, ""}, P{PK::Text, "g"}, P{PK::Enter, ""}}),
        "1,5{tab}g{enter}");
}

}  // namespace
}  // namespace vantrel::test
