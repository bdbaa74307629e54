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
    if (reading_.unanswered) {
        // Typed anyway: the keys may still arrive as sent, and held back they could be lost.
        Tell("the input method did not say in time whether it converts letters");
    } else if (!directInput_.Switch(reading_)) {
        Tell("the input method (" + reading_.state + ") did not switch to direct input");
    }
    return reading_;
}

// Said once in a run: the user is to switch it by hand, which holds for every reading after.
void ImReadingSwitch::Tell(const std::string& what) {
    if (toldNoSwitch_) return;
    toldNoSwitch_ = true;
    std::fprintf(stderr,
                 "vantrel: %s; letters of readings may be converted: switch it to English while "
                 "weighing\n",
                 what.c_str());
    if (tellNoSwitch_) tellNoSwitch_();
}

void ImReadingSwitch::End() {
    directInput_.Restore();
}

}  // namespace vantrel
