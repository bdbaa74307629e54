// The key platform of the Linux desktop: focus, keymap and key injection through XTest.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "keys/KeySink.h"

typedef struct _XDisplay Display;

namespace vantrel {

class ImKeyGate;
class X11CharacterTyper;
class X11ServerTimeStep;
class X11XimAnswers;

class X11KeySink : public KeySink {
  public:
    // Connects to `displayName` (empty: $DISPLAY). Raises std::runtime_error naming the display
    // when it cannot be opened or lacks the XTest extension.
    explicit X11KeySink(const std::string& displayName = {});
    ~X11KeySink() override;
    X11KeySink(const X11KeySink&) = delete;
    X11KeySink& operator=(const X11KeySink&) = delete;

    // The top-level window of the X input focus (the client window a window manager framed);
    // 0 when nothing has the focus.
    WindowId ForegroundWindow() override;
    // The main window, or any other window made by the client that made it; also while a menu
    // of ours holds the keyboard (OwnMenuOpen).
    bool OwnWindowInForeground(WindowId ownWindow) override;
    // The keycode that carries the virtual key's keysym in the live keymap; 0 when none does.
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    // An event that carries a character types that character in the live layout on its key's
    // press (the US Shift around it is passed over), or on a keycode lent to it when the event
    // is marked as Unicode; any other event presses or releases the key of its virtual key's
    // keysym. Goes through the input method's gate and switch as a batch of one.
    void SendKey(const KeyEvent& event) override;
    // The same for a batch, with one reading of the keyboard's state for all of it.
    void SendKeySequence(KeyEvent* events, std::size_t count) override;

    // `tell` runs once in a run, on the typing thread, when the input method of the focused
    // window does not switch to direct input for a reading; empty: no one is told but stderr.
    void OnNoDirectInput(std::function<void()> tell);

    // For an end that cannot wait for a thread still typing through this sink: gives back the
    // keycodes lent to characters on a connection of its own, without the sink's lock. Waits at
    // most `bound` for a server that does not answer (the thread may be stuck on it too); what
    // is left lent then, the next start takes back.
    void ReturnLentKeycodesWithoutLock(std::chrono::milliseconds bound);

  private:
    // What a press went to: a character typed in the live layout, or a keycode.
    struct PressedKey {
        char32_t character = 0;
        bool asItself = false;
        unsigned keycode = 0;
        friend bool operator==(const PressedKey&, const PressedKey&) = default;
    };

    unsigned long TopLevelOf(unsigned long window);
    unsigned long ClientBelow(unsigned long frame);
    bool HasWmState(unsigned long window);
    void TakeKeymapChanges();
    void SendLocked(const KeyEvent& event);
    void SeparateFromLastPress(const PressedKey& key);
    unsigned long FocusWindow();
    std::uint64_t KeyEventsSent() const;

    // Any thread may type (the reader, a tool's main thread); Xlib calls on one connection
    // must not overlap.
    std::mutex mutex_;
    std::string displayName_;
    Display* display_ = nullptr;
    unsigned long wmState_ = 0;
    int minKeycode_ = 8;
    int xkbEventBase_ = -1;
    // Null on a display without XKB: characters are then typed as the US keys they came as.
    std::unique_ptr<X11CharacterTyper> typer_;
    std::unique_ptr<X11ServerTimeStep> timeStep_;
    // Where an input method runs, each key waits for it to have answered the one before.
    std::unique_ptr<ImKeyGate> imGate_;
    // What the gate counts Fcitx 5's answers over XIM with; the destructor ends it after the gate.
    std::unique_ptr<X11XimAnswers> ximAnswers_;
    std::uint64_t ownKeyEventsSent_ = 0;
    PressedKey lastPress_;
};

}  // namespace vantrel
