// Holds each typed key until the input method serving the focused window has answered it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "ImKeyWatch.h"
#include "ImReadingSwitch.h"
#include "InputMethodPresence.h"

namespace vantrel {

// Where no input method runs, Begin() costs next to nothing and nothing waits.
class ImKeyGate {
  public:
    // For the X display `display` ($DISPLAY's form; empty: $DISPLAY).
    explicit ImKeyGate(const std::string& display);
    ~ImKeyGate();
    ImKeyGate(const ImKeyGate&) = delete;
    ImKeyGate& operator=(const ImKeyGate&) = delete;

    // At the start of a batch of keys for the focused X window (`focus` gives it, asked only where
    // an input method runs): switches an input method
    // that converts letters to direct input (End() switches back); true when an input method
    // runs and that window has been seen to hand it keys (or has not been seen yet).
    bool Begin(const std::function<unsigned long()>& focus);
    // At the end of the batch, also one cut short: the input method as the user had it.
    void End();
    // After the batch's first `sent` X key events have gone out to the server: waits until the
    // input method has answered them all, or for a bound when it does not; a window that hands
    // it none of two batches' keys is typed into without waiting from then on.
    void AfterSent(std::uint64_t sent);
    // The same for a sink that hands the desktop key symbols and leaves to it the modifiers a
    // symbol needs on its layout: after the batch's first `sent` symbol presses and releases,
    // the desktop's own modifier key events not counted.
    void AfterKeysymsSent(std::uint64_t sent);
    // After a character's keys were answered: waits for the window's next call to the input
    // method, the sign that it has taken the character, where the window makes such calls (in
    // one known to make them, however long the machine's load makes it take).
    void AfterCharacter();

    // A window that gives no sign of having taken a character gets each key event (press,
    // release) only once the one before it was answered; in one that does, the character's
    // events go together and wait for that sign (a release answered before the application took
    // the press would hide it).
    bool WaitsForEachKeyEvent() const;

    // Before a press of the key pressed last: a window served by IBus that gives no sign of
    // having taken a character (Firefox) may still hold the first press when the second comes
    // and take the two for one, so there the second waits a while after the first was answered.
    void BeforeRepeatedPress();

    const InputMethodReading& LastReading() const { return reading_; }

    // For a desktop that names no window (Wayland): where IBus serves, its focused input context
    // stands for the window, as a number for Begin; else 0.
    unsigned long FocusedContextId();

    // Called once in a run, on the typing thread, the first time a converting input method does
    // not switch to direct input: the user is to be told in the window. May be empty.
    void OnNoDirectInput(std::function<void()> tell) { switch_.OnNoDirectInput(std::move(tell)); }

    // The layout the keys are typed for, asked where IBus is switched to direct input.
    void FindLayoutBy(std::function<KeyboardLayoutName()> layout) {
        switch_.FindLayoutBy(std::move(layout));
    }

    // The focused window's name for a record of a switch (see ImReadingSwitch).
    void IdentifyWindowBy(std::function<std::string()> window) {
        switch_.IdentifyWindowBy(std::move(window));
    }

    // Where Fcitx 5 runs, asked at each batch: what counts its answers to windows it serves over
    // XIM, which make no bus calls (descriptor -1: nothing does), from then until `stop`.
    struct XimAnswers {
        int descriptor = -1;
        std::function<std::uint64_t()> take;
        std::function<void()> stop;
    };
    void FindXimAnswersBy(std::function<XimAnswers()> find) { findXimAnswers_ = std::move(find); }

  private:
    void AwaitAnswers(std::uint64_t sent, ImKeyWatch::Counted counted);
    bool WaitForLateAnswers(std::uint64_t wanted, std::chrono::steady_clock::time_point start);

    ImReadingSwitch switch_;
    InputMethodReading reading_;
    std::unique_ptr<ImKeyWatch> watch_;
    std::uint64_t base_ = 0;
    std::uint64_t baseKeys_ = 0;
    ImKeyWatch::Counted counted_ = ImKeyWatch::Counted::AllKeys;
    std::uint64_t missed_ = 0;
    bool active_ = false;
    bool watching_ = false;
    bool seenAnswer_ = false;
    unsigned long focus_ = 0;
    std::map<unsigned long, int> batchesUnanswered_;
    std::set<unsigned long> unserved_;
    std::map<unsigned long, int> followUpsMissed_;
    std::set<unsigned long> withFollowUps_;
    std::set<unsigned long> withoutFollowUps_;
    std::function<XimAnswers()> findXimAnswers_;
    std::function<void()> stopXimAnswers_;
};

}  // namespace vantrel
