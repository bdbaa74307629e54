// The translator's key sink on Win32: each character in the focused thread's layout or as itself.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Win32Api.h"
#include "keys/CharacterKeys.h"
#include "keys/KeySink.h"

namespace vantrel {

class Win32DirectInput;
class Win32KeyboardLayout;

class Win32KeySink : public KeySink {
  public:
    Win32KeySink();
    ~Win32KeySink() override;
    WindowId ForegroundWindow() override;
    // The main window, or any other window of this process.
    bool OwnWindowInForeground(WindowId ownWindow) override;
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    void SendKey(const KeyEvent& event) override;
    // The whole batch goes to one SendInput call, so a key the user presses meanwhile cannot
    // land inside it; only a wait for a held modifier splits it.
    void SendKeySequence(KeyEvent* events, std::size_t count) override;
    // Keys go to the target with its IME closed while `directInput` is set; null for none.
    // Changed only while no reader types.
    void UseDirectInput(Win32DirectInput* directInput) { directInput_ = directInput; }

  private:
    // Appends the inputs of one key: the events as they are, their character in `layout`, or
    // their character as itself (KEYEVENTF_UNICODE) when they are marked so.
    // False when typing must end while waiting for a held modifier to be let go.
    bool AppendKey(const KeyEvent* events, std::size_t count, Win32KeyboardLayout& layout,
                   ModifierState& state);
    void AppendCharacter(const CharacterKeys& keys, char32_t character,
                         const Win32KeyboardLayout& layout);
    void AppendVirtualKey(std::uint8_t virtualKey, std::uint8_t scanCode, DWORD flags);
    void AppendModifiers(ModifierMask modifiers, DWORD flags, const Win32KeyboardLayout& layout);
    void AppendUnicode(char32_t character);
    void SendPending();
    void SendBatch(KeyEvent* events, std::size_t count);
    // The focused thread's layout, kept while the focus stays with that layout.
    Win32KeyboardLayout& FocusLayout();

    // Reused from batch to batch; only the reader thread types.
    std::vector<INPUT> inputs_;
    std::unique_ptr<Win32KeyboardLayout> layout_;
    std::atomic<Win32DirectInput*> directInput_{nullptr};
};

}  // namespace vantrel
