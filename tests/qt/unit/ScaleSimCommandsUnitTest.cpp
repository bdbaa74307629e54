// The simulator's zero and tare: which commands each family reads, and what the scale shows then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScaleFormats.h"
#include "ZeroAndTare.h"
#include "readings/ScaleReading.h"

namespace vantrel::scalesim {
namespace {

using C = Command;

struct CommandCase {
    const char* format;
    std::vector<std::string> pieces;  // as they arrive
    std::vector<Command> commands;
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, AreReadPerFamily) {
    RequestReader reader(GetParam().format);
    std::vector<Command> got;
    for (const auto& piece : GetParam().pieces) {
        for (const Command c : reader.Take(piece)) got.push_back(c);
    }
    EXPECT_EQ(got, GetParam().commands) << GetParam().format;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    ::testing::Values(
        CommandCase{"and", {"Z\r\n", "T", "\r\n", "Q\r\n"}, {C::Zero, C::Tare, C::Print}},
        CommandCase{"and-gs", {"T\r\nZ\n"}, {C::Tare, C::Zero}},
        CommandCase{"and", {"ZI\r\n", "TI\r\n"}, {}},
        CommandCase{"sics", {"ZI\r\nZ\r\n", "TI\r\nT\r\n"}, {C::Zero, C::Zero, C::Tare, C::Tare}},
        CommandCase{"sics", {"TAC\r\n", "ZX\r\n"}, {}},
        CommandCase{"ohaus", {"Z\r\nT\r\nIP\r\n"}, {C::Zero, C::Tare, C::Print}},
        CommandCase{"toledo", {"Z", "T", "W\r\n"}, {C::Zero, C::Tare}},
        CommandCase{"sbi", {"Z\r\n", "T\r\n", "\x1BP"}, {C::Print}}));

TEST(ZeroAndTareTest, ZeroShowsTheLoadAsZeroAndDropsTheTare) {
    ZeroAndTare indicator;
    EXPECT_DOUBLE_EQ(indicator.Shown({100.0, 0, true}).weight, 100.0);
    indicator.Apply(Command::Tare, 100.0);
    indicator.Apply(Command::Zero, 40.0);
    const Reading shown = indicator.Shown({40.0, 0, true});
    EXPECT_DOUBLE_EQ(shown.weight, 0.0);
    EXPECT_FALSE(shown.net);
    EXPECT_DOUBLE_EQ(indicator.Shown({52.5, 0, true}).weight, 12.5);
}

TEST(ZeroAndTareTest, TareShowsTheNetZeroWithTheTareBesideIt) {
    ZeroAndTare indicator;
    indicator.Apply(Command::Zero, 2.0);
    indicator.Apply(Command::Tare, 12.5);
    indicator.Apply(Command::Print, 99.0);  // changes nothing
    const Reading shown = indicator.Shown({112.5, 0, true});
    EXPECT_DOUBLE_EQ(shown.weight, 100.0);
    EXPECT_DOUBLE_EQ(shown.tare, 10.5);
    EXPECT_TRUE(shown.net);
}

// The parser reads the net the simulator prints where the family has it.
TEST(ZeroAndTareTest, TheNetIsPrintedWhereTheFamilyHasIt) {
    ZeroAndTare indicator;
    indicator.Apply(Command::Tare, 12.5);
    const Reading shown = indicator.Shown({112.5, 0, true});
    const auto gross = ParseScaleReading(FormatReading("and-gs", shown));
    ASSERT_TRUE(gross);
    EXPECT_EQ(gross->kind, WeightKind::Net);
    EXPECT_EQ(gross->Text(), "100.0");
    const auto frame = ParseScaleReading(FormatReading("toledo", shown));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->kind, WeightKind::Net);
    EXPECT_EQ(frame->tare, "12.5");
}

}  // namespace
}  // namespace vantrel::scalesim
