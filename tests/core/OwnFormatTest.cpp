// The user's own pattern: the lines it reads, the lines it leaves, and the faults it names.
#include <gtest/gtest.h>

#include <string>

#include "keys/StableLineFilter.h"
#include "output/LogRow.h"
#include "readings/OwnFormat.h"
#include "readings/OwnFormatInUse.h"
#include "readings/ScaleReading.h"

namespace vantrel::test {
namespace {

using S = ReadingStatus;

struct OwnCase {
    const char* pattern;
    std::string line;
    bool reads;
    S status = S::Unsaid;
    const char* text = "";
    const char* unit = "";
};

void PrintTo(const OwnCase& c, std::ostream* out) {
    *out << c.pattern << " on \"" << c.line << '"';
}

class OwnFormatReadTest : public ::testing::TestWithParam<OwnCase> {};

TEST_P(OwnFormatReadTest, ReadsTheLineAsThePatternSays) {
    const OwnCase& c = GetParam();
    OwnFormatError error;
    const auto format = OwnFormat::Parse(c.pattern, error);
    ASSERT_TRUE(format.has_value()) << error.piece;
    const auto reading = format->Read(c.line);
    ASSERT_EQ(reading.has_value(), c.reads);
    if (!reading) return;
    EXPECT_EQ(reading->family, ReadingFamily::Own);
    EXPECT_EQ(reading->status, c.status) << StatusName(reading->status);
    EXPECT_EQ(reading->Text(), c.text);
    EXPECT_EQ(reading->unit, c.unit);
}

constexpr const char* kWeigher = "W:{value} {unit} {status:ST=stable,MO=moving,OV=overload}";
constexpr const char* kMarkOnly = "{value}{unit}{status:=stable,?=moving}";

INSTANTIATE_TEST_SUITE_P(
    Lines, OwnFormatReadTest,
    ::testing::Values(
        OwnCase{kWeigher, "W: 0012.50 kg ST\r\n", true, S::Stable, "12.50", "kg"},
        OwnCase{kWeigher, "W:-0012.50 kg MO\r\n", true, S::Moving, "-12.50", "kg"},
        OwnCase{kWeigher, "W:+   3.1kg OV", true, S::Overload, "3.1", "kg"},
        OwnCase{kWeigher, "  W:12 lb ST  \r", true, S::Stable, "12", "lb"},
        // A word the pattern does not list, a missing literal, text after the pattern's end.
        OwnCase{kWeigher, "W:12 kg XX\r\n", false}, OwnCase{kWeigher, "12 kg ST\r\n", false},
        OwnCase{kWeigher, "W:12 kg ST 7\r\n", false}, OwnCase{kWeigher, "W: kg ST\r\n", false},
        // The empty word is what no mark means.
        OwnCase{kMarkOnly, "123.4g\r\n", true, S::Stable, "123.4", "g"},
        OwnCase{kMarkOnly, "123.4g?\r\n", true, S::Moving, "123.4", "g"},
        OwnCase{kMarkOnly, "0,5g\r\n", true, S::Stable, "0.5", "g"},
        // Skipped fields, a comma after the value that is no decimal comma.
        OwnCase{"{skip} {skip} {value},{unit}", "No.12 NET 45.6,kg", true, S::Unsaid, "45.6", "kg"},
        OwnCase{"{skip} {skip} {value},{unit}", "NET 45.6,kg", false},
        // Literal braces, blanks that may be absent, a status before the value.
        OwnCase{"{{{value}}}", "{7}", true, S::Unsaid, "7", ""},
        OwnCase{"{status:S=stable,SD=moving} {value} {unit}", "SD 1.5 g", true, S::Moving, "1.5",
                "g"},
        OwnCase{"{status:S=stable,SD=moving} {value} {unit}", "S1.5g", true, S::Stable, "1.5", "g"},
        OwnCase{"{value} {unit}", std::string(200, '1'), false}));

struct FaultCase {
    std::string pattern;
    OwnFormatFault fault;
    const char* piece;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.pattern.substr(0, 40);
}

class OwnFormatFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(OwnFormatFaultTest, NamesWhatIsWrong) {
    const FaultCase& c = GetParam();
    OwnFormatError error;
    EXPECT_FALSE(OwnFormat::Parse(c.pattern, error).has_value());
    EXPECT_EQ(error.fault, c.fault);
    EXPECT_EQ(error.piece, c.piece);
}

using Fault = OwnFormatFault;

INSTANTIATE_TEST_SUITE_P(
    Patterns, OwnFormatFaultTest,
    ::testing::Values(FaultCase{"{value} {unit", Fault::Unclosed, "{unit"},
                      FaultCase{"{value} }", Fault::StrayClose, "}"},
                      FaultCase{"{weight} g", Fault::UnknownField, "{weight}"},
                      FaultCase{"{unit} ST", Fault::NoValue, ""}, FaultCase{"", Fault::NoValue, ""},
                      FaultCase{"{value} {value}", Fault::Twice, "{value}"},
                      FaultCase{"{value} {status}", Fault::NoStatusWords, "{status}"},
                      FaultCase{"{value} {status:}", Fault::NoStatusWords, "{status:}"},
                      FaultCase{"{value} {status:ST}", Fault::NoMeaning, "ST"},
                      FaultCase{"{value} {status:ST=good}", Fault::UnknownMeaning, "good"},
                      FaultCase{"{skip}{value}", Fault::FieldsTouch, ""},
                      FaultCase{"{value}{unit}{status:M=moving}", Fault::FieldsTouch, ""},
                      FaultCase{"{value}{unit}N", Fault::FieldsTouch, ""},
                      FaultCase{std::string(300, 'x') + "{value}", Fault::TooLong, ""}));

TEST(OwnFormatTest, AGoodPatternLeavesNoFault) {
    OwnFormatError error{Fault::Twice, "x"};
    EXPECT_TRUE(OwnFormat::Parse(kWeigher, error).has_value());
    EXPECT_EQ(error.fault, Fault::None);
}

// A pattern made to make a backtracking matcher try every split reads a long line at once.
TEST(OwnFormatTest, APatternOfManyBlanksAndSkipsReadsALineInOnePass) {
    std::string pattern;
    for (int i = 0; i < 30; ++i) pattern += "{skip} ";
    pattern += "{value}";
    OwnFormatError error;
    const auto format = OwnFormat::Parse(pattern, error);
    ASSERT_TRUE(format.has_value());
    std::string line;
    for (int i = 0; i < 60; ++i) line += "a ";
    EXPECT_FALSE(format->Read(line).has_value());
}

class OwnFormatInUseTest : public ::testing::Test {
  protected:
    void TearDown() override { UseOwnFormat(nullptr); }
    static void Use(const char* pattern) {
        OwnFormatError error;
        UseOwnFormat(std::make_shared<const OwnFormat>(*OwnFormat::Parse(pattern, error)));
    }
};

TEST_F(OwnFormatInUseTest, WinsWhereItReadsTheLineAndLeavesTheOthersToTheFamilies) {
    EXPECT_FALSE(ParseScaleReading("W: 12.5 kg ST\r\n").has_value());
    Use(kWeigher);
    const auto own = ParseScaleReading("W: 12.5 kg ST\r\n");
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->family, ReadingFamily::Own);
    EXPECT_STREQ(FamilyName(own->family), "own");
    EXPECT_TRUE(own->IsStable());
    const auto known = ParseScaleReading("ST,+00123.45  g\r\n");
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->family, ReadingFamily::AandD);
}

TEST_F(OwnFormatInUseTest, ReadsBehindAFramesStxAndNoise) {
    Use(kMarkOnly);
    const auto reading = ParseScaleReading("\xff\x02 12.5g?\x03");
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->family, ReadingFamily::Own);
    EXPECT_EQ(reading->status, S::Moving);
}

TEST_F(OwnFormatInUseTest, TheFilterTypesTheStableLinesOfTheOwnFormatOnly) {
    Use(kWeigher);
    StableLineFilter filter;
    const std::string bytes = "W: 1.5 kg MO\r\nW: 2.5 kg ST\r\nW: 9 kg OV\r\n";
    const auto& kept =
        filter.Filter(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "W: 2.5 kg ST\r\n");
}

TEST_F(OwnFormatInUseTest, TheLogNamesTheFamilyOwn) {
    Use(kWeigher);
    LogEntry entry;
    entry.time = {2026, 12, 16, 14, 5, 9, 60};
    entry.port = "COM5";
    entry.raw = "W:-0012.50 kg MO\r\n";
    entry.reading = *ParseScaleReading(entry.raw);
    EXPECT_EQ(LogRowText(entry, NumberForm(",")),
              "2026-12-16T14:05:09+01:00;COM5;own;-12,50;kg;moving;;W:-0012.50 kg MO\\r\\n\r\n");
}

}  // namespace
}  // namespace vantrel::test
