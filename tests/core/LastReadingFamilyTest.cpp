// The family of the last reading the way read, across chunks, and forgotten as a port opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HidOunceReport.h"
#include "RecordingKeys.h"
#include "app/LastReadingFamily.h"
#include "hid/HidScaleReport.h"
#include "keys/ReadingTyper.h"

namespace vantrel::test {
namespace {

// The family tracker as the main window has it: told by the way, which reads each line once.
class LastReadingFamilyTest : public ::testing::Test {
  protected:
    LastReadingFamilyTest() : typer(keys) { owner.readingWatcher = &family; }

    void Feed(const std::string& bytes) {
        typer.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                        static_cast<std::uint32_t>(bytes.size()));
    }
    void TypeWhatOf(TypeWhat what) {
        auto output = std::make_shared<ReadingOutput>();
        output->typeWhat = what;
        owner.readingOutput.Set(output);
    }

    RecordingKeys keys;
    KeystrokeOwner owner;
    ReadingTyper typer;
    LastReadingFamily family;
};

TEST_F(LastReadingFamilyTest, UnknownUntilALineReads) {
    EXPECT_FALSE(family.Get());
    Feed("hello\r\n");
    EXPECT_FALSE(family.Get());
    Feed("S S     12.3");
    EXPECT_FALSE(family.Get());  // the line has not ended yet
    Feed("45 g\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::MtSics);
}

TEST_F(LastReadingFamilyTest, TheLastReadLineCountsAndTextKeepsIt) {
    Feed("S S     12.345 g\r\nST,+00123.45  g\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::AandD);
    Feed("no reading\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::AandD);
}

// Whichever way the line goes: a moving line left out by "stable readings only" names the
// family too (an NCI weight line reads by its shape, its status line of motion as NCI), and so
// does a whole reading.
struct WayCase {
    TypeWhat typeWhat;
    bool stableOnly;
};

class FamilyOnEveryWayTest : public LastReadingFamilyTest,
                             public ::testing::WithParamInterface<WayCase> {};

TEST_P(FamilyOnEveryWayTest, EveryReadingNamesTheFamily) {
    TypeWhatOf(GetParam().typeWhat);
    owner.stableOnly = GetParam().stableOnly;
    Feed("US,+00123.45  g\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::AandD);
    Feed("\n01.500LB\r\n");
    Feed("\nS10\r\x03");
    EXPECT_EQ(family.Get(), ReadingFamily::Nci);
    const std::vector<std::uint8_t> report = HidOunceReport(kHidStable, 25);
    typer.TypeReading(owner, DecodeHidScaleReport(report.data(), report.size()).value());
    EXPECT_EQ(family.Get(), ReadingFamily::Hid);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FamilyOnEveryWayTest,
    ::testing::Values(WayCase{TypeWhat::AsSent, false}, WayCase{TypeWhat::AsSent, true},
                      WayCase{TypeWhat::Reading, false}, WayCase{TypeWhat::Reading, true}),
    [](const ::testing::TestParamInfo<WayCase>& info) {
        return std::string(info.param.typeWhat == TypeWhat::AsSent ? "AsSent" : "TheReading") +
               (info.param.stableOnly ? "StableOnly" : "");
    });

// The first answer after a port opened may be taken for the rest of a line the scale was
// printing: it is no reading to type, yet it names the family at once.
TEST_P(FamilyOnEveryWayTest, TheRestOfALineAtThePortOpenNamesTheFamily) {
    TypeWhatOf(GetParam().typeWhat);
    owner.stableOnly = GetParam().stableOnly;
    typer.StartAtPortOpen();
    Feed("S S     12.3");
    EXPECT_FALSE(family.Get());
    Feed("45 g\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::MtSics);
}

TEST_F(LastReadingFamilyTest, ForgetStartsOverAtALineStart) {
    Feed("ST,+00123.45  g\r\nS S     12.345 g");
    // As a port opens: the way starts at a line start, the family is unknown again.
    typer.StartAtLineStart();
    family.Forget();
    EXPECT_FALSE(family.Get());
    // The half line of before is gone: its line end alone reads as nothing.
    Feed("\r\n");
    EXPECT_FALSE(family.Get());
    family.Set(ReadingFamily::Ohaus);
    EXPECT_EQ(family.Get(), ReadingFamily::Ohaus);
}

}  // namespace
}  // namespace vantrel::test
