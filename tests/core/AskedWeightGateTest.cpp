// The rule that types a continuously reporting scale's weight when asked, on report sequences.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HidOunceReport.h"
#include "hid/AskedWeightGate.h"
#include "hid/HidScaleReport.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Plays each sequence of steps against a fresh AskedWeightGate on a simulated clock, so no test
// really waits. Reports are built by HidStepReport and decoded by DecodeHidScaleReport before the
// gate sees them, and each reading that Admit lets through is collected as text. The collected
// list must equal the expected one in content, number and order.
struct AskCase {
    const char* name;
    // HidStepReport's letters, each 100 ms after the one before; "ask" the hot key; "+N" N ms
    // go by; "every N" a timer of N ms; "open" the device opened again. The first report after
    // each opening answers nothing.
    std::vector<std::string> steps;
    std::vector<std::string> typed;
};

class AskedWeightGateTest : public ::testing::TestWithParam<AskCase> {};

TEST_P(AskedWeightGateTest, TypesTheSettledWeightOncePerAsk) {
    AskedWeightGate gate;
    // Counts as the first opening, so the first report of every sequence answers nothing; that is
    // why they start with a throwaway z or s99.
    gate.Opened();
    AskedWeightGate::Clock::time_point now{1h};
    std::vector<std::string> typed;
    for (const std::string& step : GetParam().steps) {
        if (step == "ask") {
            gate.Ask(now);
        } else if (step == "open") {
            gate.Opened();
        } else if (step[0] == '+') {
            now += std::chrono::milliseconds(std::stoi(step.substr(1)));
        } else if (step.rfind("every ", 0) == 0) {
            gate.SetInterval(std::chrono::milliseconds(std::stoi(step.substr(6))));
        } else {
            // Only reports and "+N" move the clock; an ask, an opening or a timer change happens
            // at the time of the step before it.
            now += 100ms;
            const std::vector<std::uint8_t> report = HidStepReport(step);
            const auto reading = DecodeHidScaleReport(report.data(), report.size());
            // Ends the case and names the step, since the lines below dereference the reading.
            ASSERT_TRUE(reading.has_value()) << step;
            if (gate.Admit(*reading, now)) typed.push_back(reading->Text() + ' ' + reading->unit);
        }
    }
    EXPECT_EQ(typed, GetParam().typed);
}

// Times follow from the 100 ms steps. In AWeightStillMovingAfterTheBoundTypesNothing, m26 comes
// 2200 ms after the ask (three reports and the 1900 ms gap), and the stable reports after it type
// nothing. In ATimerAsksAtOnceAndThenEveryInterval, eleven reports span 1000 ms, room for three
// asks 500 ms apart, hence three weights. Each case's name becomes part of its test's name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AskedWeightGateTest,
    ::testing::Values(
        AskCase{"NothingIsTypedUnasked", {"z", "m20", "s25", "s25", "z", "s40"}, {}},
        AskCase{"AnAskTypesTheNextStableWeightOnce",
                {"z", "s25", "ask", "s25", "s25", "ask", "s25", "s25"},
                {"2.5 oz", "2.5 oz"}},
        AskCase{"AZeroIsTypedWhenAskedFor", {"z", "ask", "z", "z"}, {"0.0 oz"}},
        AskCase{"AMovingWeightIsTypedOnceItSettles",
                {"z", "ask", "m10", "m22", "m26", "s25", "s25"},
                {"2.5 oz"}},
        AskCase{"AWeightStillMovingAfterTheBoundTypesNothing",
                {"z", "ask", "m10", "m22", "+1900", "m26", "s25", "s25"},
                {}},
        AskCase{"UnderZeroWaitsLikeMotion", {"z", "ask", "u3", "u3", "z"}, {"0.0 oz"}},
        AskCase{"AsksDuringAWaitAreOneAsk",
                {"z", "ask", "m10", "ask", "m20", "ask", "s25", "s25"},
                {"2.5 oz"}},
        AskCase{"TheStaleFirstReportAnswersNothing", {"ask", "s99", "s25"}, {"2.5 oz"}},
        AskCase{"TheStaleFirstReportAfterAReplugAnswersNothing",
                {"z", "ask", "open", "s99", "s25"},
                {"2.5 oz"}},
        AskCase{"ATimerAsksAtOnceAndThenEveryInterval",
                {"every 500", "s99", "s25", "s25", "s25", "s25", "s25", "s25", "s40", "s40", "s40",
                 "s40"},
                {"2.5 oz", "2.5 oz", "4.0 oz"}},
        AskCase{"ATimerTickWhileMovingWaitsForTheSettledWeight",
                {"every 1000", "s99", "m10", "m20", "m30", "s25", "s25"},
                {"2.5 oz"}},
        AskCase{"TheTimerStopsWhenSetToZero",
                {"every 200", "s99", "s25", "s25", "every 0", "s25", "s25", "s25"},
                {"2.5 oz", "2.5 oz"}}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel::test
