// Direct input for the time a reading is typed, on any display: the switch and the user's notice.
#pragma once

#include <functional>
#include <string>

#include "ImDirectInput.h"
#include "InputMethodPresence.h"

namespace vantrel {

// Whatever carries the keys (XTest, a Wayland virtual keyboard), the input method's state is
// asked and switched on the bus, so every key sink shares this.
class ImReadingSwitch {
  public:
    // For the X display `display` ($DISPLAY's form; empty: $DISPLAY, which a Wayland session may
    // lack: then IBus is found by $IBUS_ADDRESS or the file named after $WAYLAND_DISPLAY). Puts
    // back a state an earlier run left switched.
    explicit ImReadingSwitch(const std::string& display);

    // Before a reading's keys: the input method's state, switched to direct input where it
    // converts; the first time in a run that it does not switch, stderr and the notice say so.
    const InputMethodReading& Begin();
    // After the reading, also one cut short: the state the user had.
    void End();
    // Whether Begin() switched the input method, so that End() will switch it back.
    bool Switched() const { return directInput_.Switched(); }
    // One call the input method answers from its main loop: after the keys it had already read
    // from any of its connections (a Wayland compositor's included) when the call came.
    void AskInputMethod() { presence_.Read(); }
    // IBus's input context of the focused window (InputMethodPresence::IbusFocusedContext).
    std::string IbusFocusedContext() { return presence_.IbusFocusedContext(); }

    // Called once in a run, on the typing thread, the first time a converting input method does
    // not switch to direct input: the user is to be told in the window. May be empty.
    void OnNoDirectInput(std::function<void()> tell) { tellNoSwitch_ = std::move(tell); }

    // Asked at a switch of IBus: the layout the keys are typed for, whose own plain engine is
    // the direct input (else the US one).
    void FindLayoutBy(std::function<KeyboardLayoutName()> layout) {
        directInput_.FindLayoutBy(std::move(layout));
    }

    // Asked at a switch and for a state an earlier run left switched: the focused window, by a
    // name of the key sink's (X11: "x11:" and the window's number), so that a state Fcitx 5
    // keeps per input context is put back in the window it was switched in, not in whichever
    // has the focus at the next start. Puts back at once what the focused window was left in.
    void IdentifyWindowBy(std::function<std::string()> window);

  private:
    void Tell(const std::string& what);

    InputMethodPresence presence_;
    ImDirectInput directInput_;
    InputMethodReading reading_;
    bool toldNoSwitch_ = false;
    std::function<void()> tellNoSwitch_;
};

}  // namespace vantrel
