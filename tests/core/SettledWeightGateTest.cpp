// The rule that types each parcel on a continuously reporting scale once, on report sequences.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HidOunceReport.h"
#include "hid/HidScaleReport.h"
#include "hid/SettledWeightGate.h"

namespace vantrel::test {
namespace {

struct GateCase {
    const char* name;
    // HidStepReport's letters, or "open": the device opened again. The first report after each
    // opening is passed over.
    std::vector<std::string> steps;
    std::vector<std::string> typed;
};

class SettledWeightGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(SettledWeightGateTest, TypesEachParcelOnce) {
    SettledWeightGate gate;
    gate.Opened();
    std::vector<std::string> typed;
    for (const std::string& step : GetParam().steps) {
        if (step == "open") {
            gate.Opened();
            continue;
        }
        const std::vector<std::uint8_t> report = HidStepReport(step);
        const auto reading = DecodeHidScaleReport(report.data(), report.size());
        ASSERT_TRUE(reading.has_value()) << step;
        if (gate.Admit(*reading)) typed.push_back(reading->Text() + ' ' + reading->unit);
    }
    EXPECT_EQ(typed, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SettledWeightGateTest,
    ::testing::Values(
        GateCase{"ParcelPutOnSettlesAndStays",
                 {"z", "z", "m3", "m18", "m26", "s25", "s25", "s25"},
                 {"2.5 oz"}},
        GateCase{"StaleFirstReportIsPassedOver", {"s99", "z", "z"}, {}},
        GateCase{
            "ParcelAlreadyOnWhenOpenedIsTypedOnTheNextReport", {"s99", "s25", "s25"}, {"2.5 oz"}},
        GateCase{"NudgedParcelSettlingBackIsNotTypedAgain",
                 {"z", "m20", "s25", "m27", "m24", "s25", "s25"},
                 {"2.5 oz"}},
        GateCase{"ParcelChangedWhileOnIsTypedAgain",
                 {"z", "m20", "s25", "m40", "s41"},
                 {"2.5 oz", "4.1 oz"}},
        GateCase{
            "StableValueChangingWithoutMotionIsNotTyped", {"z", "s25", "s26", "s25"}, {"2.5 oz"}},
        GateCase{"RemovedAndSecondParcelTypedOnce",
                 {"z", "m20", "s25", "s25", "m10", "z", "z", "m60", "s62", "s62", "z"},
                 {"2.5 oz", "6.2 oz"}},
        GateCase{"SameWeightAfterEmptyingIsANewParcel",
                 {"z", "s25", "z", "m25", "s25"},
                 {"2.5 oz", "2.5 oz"}},
        GateCase{"UnderZeroEmptiesTheScale", {"z", "s25", "u3", "s25"}, {"2.5 oz", "2.5 oz"}},
        GateCase{"ZeroIsNeverTyped", {"z", "z", "m0", "z", "s0"}, {}},
        GateCase{"OverLimitThenBackIsMotion",
                 {"z", "s25", "o", "s25", "o", "s30"},
                 {"2.5 oz", "3.0 oz"}},
        GateCase{"FaultChangesNothing", {"z", "s25", "f", "s25"}, {"2.5 oz"}},
        GateCase{"ReplugWithTheSameParcelTypesNothing",
                 {"z", "s25", "open", "s25", "s25", "s25"},
                 {"2.5 oz"}},
        GateCase{"ReplugWithAnotherParcelTypesIt",
                 {"z", "s25", "open", "s25", "s40", "s40"},
                 {"2.5 oz", "4.0 oz"}}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel::test
