// Win32KeySink: characters through the focused layout or as themselves, batches via SendInput.
#include "Win32KeySink.h"

#include <chrono>

#include "Win32DirectInput.h"
#include "Win32KeyboardLayout.h"
#include "Win32OwnWindows.h"
#include "keys/DirectInputForKeys.h"
#include "keys/TypingPause.h"

namespace vantrel {
namespace {

// How often a held modifier is looked at again: Windows tells no other thread when it is let go.
constexpr std::chrono::milliseconds kModifierPoll{10};

// Waits for the held modifiers to change; false when typing must end instead.
bool WaitForModifiers(ModifierState& state) {
    // The comparison is always with the state on entry, so a change in either direction ends the
    // wait: one more modifier pressed counts as much as one let go. The caller has to choose its
    // keys again afterwards.
    const ModifierState before = state;
    while (true) {
        if (!PauseTypingUntil(std::chrono::steady_clock::now() + kModifierPoll)) return false;
        state = Win32KeyboardLayout::CurrentModifiers();
        if (state.held != before.held || state.capsLock != before.capsLock) return true;
    }
}

}  // namespace

Win32KeySink::Win32KeySink() = default;
Win32KeySink::~Win32KeySink() = default;

// The layout object carries the cached answers, so it is replaced only when the focused thread's
// handle differs. Replacing it ends earlier references; SendKeySequence therefore asks once and
// keeps that layout for the whole batch, even if the focus moves during a wait.
Win32KeyboardLayout& Win32KeySink::FocusLayout() {
    const HKL focused = Win32KeyboardLayout::OfFocusThread();
    if (!layout_ || layout_->handle() != focused)
        layout_ = std::make_unique<Win32KeyboardLayout>(focused);
    return *layout_;
}

WindowId Win32KeySink::ForegroundWindow() {
    return reinterpret_cast<WindowId>(GetForegroundWindow());
}

bool Win32KeySink::OwnWindowInForeground(WindowId ownWindow) {
    return ForegroundWindow() == ownWindow || Win32OwnWindows::InForeground();
}

std::uint8_t Win32KeySink::ScanCode(std::uint8_t virtualKey) {
    return Win32KeyboardLayout(Win32KeyboardLayout::OfFocusThread()).ScanCode(virtualKey);
}

// Of the event's flags only the key-up bit is passed on, and the scan code is the event's own,
// whereas a batch takes scan codes from the layout.
void Win32KeySink::SendKey(const KeyEvent& event) {
    inputs_.clear();
    AppendVirtualKey(event.virtualKey, event.scanCode, event.flags & KEYEVENTF_KEYUP);
    SendPending();
}

void Win32KeySink::SendKeySequence(KeyEvent* events, std::size_t count) {
    Win32DirectInput* const directInput = directInput_.load();
    if (directInput == nullptr) return SendBatch(events, count);
    const DirectInputForKeys scope(*directInput);
    SendBatch(events, count);
}

void Win32KeySink::SendBatch(KeyEvent* events, std::size_t count) {
    Win32KeyboardLayout& layout = FocusLayout();
    ModifierState state = Win32KeyboardLayout::CurrentModifiers();
    inputs_.clear();
    std::size_t start = 0;
    while (start < count && !KeysRevokedOnThisThread()) {
        std::size_t end = start + 1;
        while (end < count && !StartsKey(events, end)) ++end;
        if (!AppendKey(events + start, end - start, layout, state)) break;
        start = end;
    }
    SendPending();
}

bool Win32KeySink::AppendKey(const KeyEvent* events, std::size_t count, Win32KeyboardLayout& layout,
                             ModifierState& state) {
    // The first event decides for the group: if it has a character, the other events are not
    // looked at, since AppendCharacter makes its own press and release.
    const char32_t character = events[0].character;
    if (character == 0) {
        for (std::size_t i = 0; i < count; ++i)
            AppendVirtualKey(events[i].virtualKey, layout.ScanCode(events[i].virtualKey),
                             events[i].flags & KEYEVENTF_KEYUP);
        return true;
    }
    const bool asItself = events[0].AsUnicode();
    const auto choose = [&] {
        return asItself ? CharacterAsItself(state) : ChooseCharacterKeys(character, layout, state);
    };
    CharacterKeys keys = choose();
    while (keys.unwanted != 0) {
        // What is ready goes out first; the rest waits for the user's modifier.
        SendPending();
        // Typing may have been revoked during the wait, so this is checked again before anything
        // of this key is appended.
        if (!WaitForModifiers(state) || KeysRevokedOnThisThread()) return false;
        keys = choose();
    }
    AppendCharacter(keys, character, layout);
    return true;
}

void Win32KeySink::AppendCharacter(const CharacterKeys& keys, char32_t character,
                                   const Win32KeyboardLayout& layout) {
    if (keys.kind == CharacterKeys::Fallback) {
        AppendUnicode(character);
        return;
    }
    const auto vk = static_cast<std::uint8_t>(keys.key.code);
    const auto scan = static_cast<std::uint8_t>(keys.key.scanCode);
    // The modifiers must be down before the key and stay down until its release, or the target
    // would translate it at another level. Shift with AltGr gives eight inputs: Shift, Ctrl, Alt
    // and the key down, then the key, Alt, Ctrl and Shift up.
    AppendModifiers(keys.press, 0, layout);
    AppendVirtualKey(vk, scan, 0);
    AppendVirtualKey(vk, scan, KEYEVENTF_KEYUP);
    AppendModifiers(keys.press, KEYEVENTF_KEYUP, layout);
}

void Win32KeySink::AppendModifiers(ModifierMask modifiers, DWORD flags,
                                   const Win32KeyboardLayout& layout) {
    // AltGr is Ctrl+Alt to every layout that has a third level.
    const std::uint8_t order[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    const bool wanted[] = {(modifiers & Modifier::Shift) != 0, (modifiers & Modifier::AltGr) != 0,
                           (modifiers & Modifier::AltGr) != 0};
    const bool release = (flags & KEYEVENTF_KEYUP) != 0;
    for (int n = 0; n < 3; ++n) {
        const int i = release ? 2 - n : n;  // released in the reverse order of their presses
        if (wanted[i]) AppendVirtualKey(order[i], layout.ScanCode(order[i]), flags);
    }
}

void Win32KeySink::AppendVirtualKey(std::uint8_t virtualKey, std::uint8_t scanCode, DWORD flags) {
    // Zeroed fields matter: a time of 0 lets the system stamp the event itself.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = flags;
    inputs_.push_back(input);
}

void Win32KeySink::AppendUnicode(char32_t character) {
    WCHAR units[2];
    int n = 0;
    // Characters above 0xFFFF need a surrogate pair: U+1F600 leaves v = 0xF600, which gives 0xD83D
    // and 0xDE00.
    if (character > 0xFFFF) {
        const char32_t v = character - 0x10000;
        units[n++] = static_cast<WCHAR>(0xD800 + (v >> 10));
        units[n++] = static_cast<WCHAR>(0xDC00 + (v & 0x3FF));
    } else {
        units[n++] = static_cast<WCHAR>(character);
    }
    for (int i = 0; i < n; ++i) {
        // Each unit is pressed and released before the next. The virtual key stays 0, as
        // KEYEVENTF_UNICODE requires.
        for (const DWORD flags :
             {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = units[i];
            input.ki.dwFlags = flags;
            inputs_.push_back(input);
        }
    }
}

void Win32KeySink::SendPending() {
    if (inputs_.empty()) return;
    SendInput(static_cast<UINT>(inputs_.size()), inputs_.data(), sizeof(INPUT));
    inputs_.clear();
}

}  // namespace vantrel
