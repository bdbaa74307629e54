// Types characters on X11 in the layout the server has now, lending a spare keycode to those
// that no key gives or that are typed as themselves.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "LentKeycodeMarker.h"
#include "X11KeyboardLayout.h"
#include "keys/CharacterKeys.h"
#include "keys/KeyEvent.h"

namespace vantrel {

class X11CharacterTyper {
  public:
    // Types through `display`, which the caller keeps open and guards: every call here must
    // hold the caller's lock on it. First gives back the keycodes that runs which ended without
    // doing so left lent.
    explicit X11CharacterTyper(Display* display);
    // Gives back every keycode still lent.
    ~X11CharacterTyper();
    X11CharacterTyper(const X11CharacterTyper&) = delete;
    X11CharacterTyper& operator=(const X11CharacterTyper&) = delete;

    // The server announced a new keymap: read it again, and forget the lent keycodes that no
    // longer give their character (a new layout loaded, another client's key put there). They
    // are not ours to give back any more.
    void KeymapChanged();

    // Reads the group, Caps Lock and the modifiers down, for the characters that follow: one
    // question to the server per batch of keys, not one per character.
    void ReadKeyboardState() { state_ = layout_.ReadState(); }

    // Lends, before the first of them is pressed, a keycode to each character of the events that
    // no key of the layout gives (as far as free keycodes go), so that the map stays as it is
    // while they are typed. A client that reads the keymap only at its first key (plain Xlib
    // does, and asks to hear of changes only after reading it) would miss a keycode lent while
    // it reads, and lose that character.
    void LendSparesAhead(const KeyEvent* events, std::size_t count);

    // Presses and releases the key that gives `character` with exactly its level's modifiers,
    // first waiting for modifiers the user holds that would change it. `asItself` passes over
    // the layout's keys: the character goes on a spare keycode, as one no key gives does. False
    // when it typed nothing: typing was stopped meanwhile, or no key could give it.
    bool Type(char32_t character, bool asItself = false);

    // Gives back the keycodes lent longer ago than clients need to read the key they made.
    void ReturnIdleSpares();

    // The slot of the list of lent keycodes on the display, for LentKeycodeMarker::
    // ReturnAbandoned on another connection when the program ends without this one.
    int MarkerSlot() const { return marker_.slot(); }

    // The key events sent to the server so far, for a count of those an input method answered.
    std::uint64_t KeyEventsSent() const { return keyEventsSent_; }
    // Called after each key event sent (null: none), so that each can wait for an input method.
    void SetAfterKeyEvent(std::function<void()> after) { afterKeyEvent_ = std::move(after); }

  private:
    void SendKeyEvent(std::uint32_t keycode, bool press);
    std::uint64_t keyEventsSent_ = 0;
    std::function<void()> afterKeyEvent_;
    using Clock = std::chrono::steady_clock;
    struct Spare {
        std::uint32_t keycode;
        char32_t character;
        Clock::time_point lastUse;
    };

    CharacterKeys Choose(char32_t character, bool asItself);
    bool WaitForUnwantedModifiers(char32_t character, bool asItself, CharacterKeys& keys);
    // The keycode mapped to `character` for the moment; 0 when none can be.
    std::uint32_t LendSpare(char32_t character);
    // Forgets, without touching them, the spares that no longer give their character.
    void ForgetReplacedSpares();
    // The spare lent to `character`, if it still gives it; end() otherwise.
    std::vector<Spare>::iterator FindSpare(char32_t character);
    // A spare to map to `character`: a free keycode, else the one longest unused once clients
    // have had the time to read its last key; end() when there is none or typing must end.
    std::vector<Spare>::iterator TakeSpare(char32_t character);
    std::uint32_t FreeKeycode() const;
    // Gives back the spares `pick` chooses, each only where it still gives the character we put
    // there: read and changed under a server grab, so that no other client's change slips in
    // between.
    template <typename Pick>
    void ReturnSpares(Pick pick);
    void MapKeycode(std::uint32_t keycode, unsigned long keysym);
    void RecordSpares();
    void Press(const CharacterKeys& keys);

    Display* display_;
    X11KeyboardLayout layout_;
    LentKeycodeMarker marker_;
    ModifierState state_;
    std::vector<Spare> spares_;
    int minKeycode_ = 8;
    int maxKeycode_ = 255;
};

}  // namespace vantrel
