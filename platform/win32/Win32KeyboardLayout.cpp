// Win32KeyboardLayout: VkKeyScanExW for the key and its level, ToUnicodeEx to check the level.
#include "Win32KeyboardLayout.h"

namespace vantrel {
namespace {

// VkKeyScanExW's shift state: 1 Shift, 2 Ctrl, 4 Alt; Ctrl+Alt is the AltGr level.
constexpr int kScanShift = 1;
constexpr int kScanCtrl = 2;
constexpr int kScanAlt = 4;

// The level's modifiers; false for a level typing must not use (Ctrl or Alt alone make
// shortcuts, the higher bits are Kana and reserved states no key of ours can select).
bool LevelModifiers(int shiftState, ModifierMask& modifiers) {
    const int ctrlAlt = kScanCtrl | kScanAlt;
    if ((shiftState & ~(kScanShift | ctrlAlt)) != 0) return false;
    if ((shiftState & ctrlAlt) != 0 && (shiftState & ctrlAlt) != ctrlAlt) return false;
    modifiers = 0;
    if ((shiftState & kScanShift) != 0) modifiers |= Modifier::Shift;
    if ((shiftState & ctrlAlt) == ctrlAlt) modifiers |= Modifier::AltGr;
    return true;
}

bool Down(int virtualKey) {
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

HKL Win32KeyboardLayout::OfFocusThread() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND window = nullptr;
    if (GetGUIThreadInfo(0, &info)) window = info.hwndFocus ? info.hwndFocus : info.hwndActive;
    if (window == nullptr) window = GetForegroundWindow();
    const DWORD thread = window ? GetWindowThreadProcessId(window, nullptr) : 0;
    return GetKeyboardLayout(thread);
}

ModifierState Win32KeyboardLayout::CurrentModifiers() {
    ModifierState state;
    if (Down(VK_SHIFT)) state.held |= Modifier::Shift;
    // A held AltGr shows as Ctrl and Alt together.
    const bool ctrl = Down(VK_CONTROL);
    const bool alt = Down(VK_MENU);
    if (ctrl && alt) {
        state.held |= Modifier::AltGr;
    } else {
        if (ctrl) state.held |= Modifier::Ctrl;
        if (alt) state.held |= Modifier::Alt;
    }
    if (Down(VK_LWIN) || Down(VK_RWIN)) state.held |= Modifier::Super;
    state.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    return state;
}

std::uint8_t Win32KeyboardLayout::ScanCode(std::uint8_t virtualKey) const {
    return static_cast<std::uint8_t>(MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, layout_) & 0xFF);
}

std::size_t Win32KeyboardLayout::FindKeys(char32_t character, LayoutKey* keys,
                                          std::size_t capacity) {
    if (capacity == 0) return 0;
    if (character >= kCachedCharacters) return LookUp(character, keys[0]);
    FoundKey& cached = found_[character];
    if (!cached.known) {
        cached.found = LookUp(character, cached.key) != 0;
        cached.known = true;
    }
    if (!cached.found) return 0;
    keys[0] = cached.key;
    return 1;
}

std::size_t Win32KeyboardLayout::LookUp(char32_t character, LayoutKey& result) const {
    if (character > 0xFFFF) return 0;
    const SHORT found = VkKeyScanExW(static_cast<WCHAR>(character), layout_);
    if (found == -1) return 0;
    LayoutKey key;
    if (!LevelModifiers((found >> 8) & 0xFF, key.modifiers)) return 0;
    key.code = static_cast<std::uint8_t>(found & 0xFF);
    key.scanCode = ScanCode(static_cast<std::uint8_t>(key.code));
    // The top bit marks the key's first level as dead; ToUnicodeEx tells for every level (a
    // German tilde is a dead key on AltGr of a key whose first level is not).
    const bool firstLevelDead =
        key.modifiers == 0 &&
        (MapVirtualKeyExW(key.code, MAPVK_VK_TO_CHAR, layout_) & 0x80000000u) != 0;
    const char32_t gives = Translate(key, key.modifiers, false);
    key.dead = firstLevelDead || gives == kDead;
    // A level whose translation is not the character (a layout driver that cannot select it
    // from injected modifiers) is no key for it.
    if (!key.dead && gives != character) return 0;
    result = key;
    return 1;
}

char32_t Win32KeyboardLayout::CharacterWithCapsLock(const LayoutKey& key, ModifierMask modifiers) {
    const ModifierMask levelBits = Modifier::Shift | Modifier::AltGr;
    if (key.code > 0xFF || (modifiers & ~levelBits) != 0) {
        const char32_t gives = Translate(key, modifiers, true);
        return gives == kDead ? 0 : gives;
    }
    const std::size_t level =
        ((modifiers & Modifier::Shift) != 0 ? 1 : 0) + ((modifiers & Modifier::AltGr) != 0 ? 2 : 0);
    char32_t& cached = withCapsLock_[key.code * kLevels + level];
    if (cached == kUnknown) {
        const char32_t gives = Translate(key, modifiers, true);
        cached = gives == kDead ? 0 : gives;
    }
    return cached;
}

char32_t Win32KeyboardLayout::Translate(const LayoutKey& key, ModifierMask modifiers,
                                        bool capsLock) const {
    BYTE state[256] = {};
    if ((modifiers & Modifier::Shift) != 0) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    if ((modifiers & Modifier::AltGr) != 0) {
        state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        state[VK_MENU] = state[VK_RMENU] = 0x80;
    }
    if (capsLock) state[VK_CAPITAL] = 0x01;
    WCHAR text[8] = {};
    // Flag 4 leaves the keyboard's dead-key state alone where the system knows it; elsewhere a
    // dead key's state is cleared by translating the key again, as a user's second press would.
    const UINT keepState = 4;
    const int n = ToUnicodeEx(key.code, key.scanCode, state, text, 8, keepState, layout_);
    if (n < 0) {
        // A second translation of a dead key ends its pending state.
        for (int i = 0; i < 2; ++i)
            if (ToUnicodeEx(key.code, key.scanCode, state, text, 8, keepState, layout_) >= 0) break;
        return kDead;
    }
    return n == 1 ? static_cast<char32_t>(text[0]) : 0;
}

}  // namespace vantrel
