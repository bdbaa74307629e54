// ImReadingSwitch: one notice in a run, the switch undone after every reading.
#include "ImReadingSwitch.h"

#include <cstdio>

namespace vantrel {

ImReadingSwitch::ImReadingSwitch(const std::string& display)
    : presence_(display), directInput_(presence_) {
    directInput_.RestoreLeftOver();
}

void ImReadingSwitch::IdentifyWindowBy(std::function<std::string()> window) {
    directInput_.IdentifyWindowBy(std::move(window));
    directInput_.RestoreLeftOver();
}

const InputMethodReading& ImReadingSwitch::Begin() {
    if (directInput_.LeftOverWaiting()) directInput_.RestoreLeftOver();
    reading_ = presence_.Read();
    if (reading_.kind == InputMethodKind::Absent) return reading_;
    if (!directInput_.Switch(reading_) && !toldNoSwitch_) {
        toldNoSwitch_ = true;
        std::fprintf(stderr,
                     "vantrel: the input method (%s) did not switch to direct input; letters of "
                     "readings may be converted: switch it to English while weighing\n",
                     reading_.state.c_str());
        if (tellNoSwitch_) tellNoSwitch_();
    }
    return reading_;
}

void ImReadingSwitch::End() {
    directInput_.Restore();
}

}  // namespace vantrel
