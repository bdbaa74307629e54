// X11CharacterTyper: the layout decision carried out with XTest key events.
//
// A held modifier is waited for, not released: a release sent through XTest ends only a press
// that XTest made, so a key the user holds on the keyboard stays down whatever we send.
#include "X11CharacterTyper.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>

#include "keys/TypingPause.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Clients that read the new keymap only when the key arrives (Xlib does) must still find the
// character there; a keycode goes back, or changes its character, only after this long without
// use.
constexpr auto kSpareHold = 1s;
// How often the modifiers are read again while the user holds one down.
constexpr auto kHeldModifierCheck = 20ms;
// More spare keycodes than a line needs would only clutter the map.
constexpr std::size_t kMaxSpares = 16;

void Report(char32_t character, const char* why) {
    std::fprintf(stderr, "vantrel: cannot type U+%04X: %s\n", static_cast<unsigned>(character),
                 why);
}

}  // namespace

X11CharacterTyper::X11CharacterTyper(Display* display)
    : display_(display), layout_(display), marker_(display, layout_) {
    XDisplayKeycodes(display_, &minKeycode_, &maxKeycode_);
}

X11CharacterTyper::~X11CharacterTyper() {
    ReturnSpares([](const Spare&) { return true; });
}

void X11CharacterTyper::KeymapChanged() {
    layout_.Reload();
    ForgetReplacedSpares();
}

void X11CharacterTyper::ForgetReplacedSpares() {
    const auto replaced = [this](const Spare& s) { return !layout_.Gives(s.keycode, s.character); };
    if (std::erase_if(spares_, replaced) > 0) RecordSpares();
}

bool X11CharacterTyper::Type(char32_t character, bool asItself) {
    CharacterKeys keys = Choose(character, asItself);
    if (keys.unwanted != 0 && !WaitForUnwantedModifiers(character, asItself, keys)) return false;
    if (keys.kind == CharacterKeys::Fallback) {
        const std::uint32_t spare = LendSpare(character);
        if (spare == 0) return false;
        keys = ChooseCharacterKeysOn(spare, character, layout_, state_);
        if (keys.kind == CharacterKeys::Fallback) {
            Report(character, "not even a key of its own gives it under Caps Lock");
            return false;
        }
    }
    Press(keys);
    return true;
}

CharacterKeys X11CharacterTyper::Choose(char32_t character, bool asItself) {
    return asItself ? CharacterAsItself(state_) : ChooseCharacterKeys(character, layout_, state_);
}

bool X11CharacterTyper::WaitForUnwantedModifiers(char32_t character, bool asItself,
                                                 CharacterKeys& keys) {
    while (keys.unwanted != 0) {
        if (!PauseTypingUntil(Clock::now() + kHeldModifierCheck)) return false;
        state_ = layout_.ReadState();
        keys = Choose(character, asItself);
    }
    return true;
}

void X11CharacterTyper::Press(const CharacterKeys& keys) {
    std::uint32_t modifiers[8];
    std::size_t count = 0;
    for (ModifierMask bit = 1; bit != 0; bit = static_cast<ModifierMask>(bit << 1)) {
        if ((keys.press & bit) != 0) modifiers[count++] = layout_.ModifierKey(bit);
    }
    for (std::size_t i = 0; i < count; ++i) SendKeyEvent(modifiers[i], true);
    SendKeyEvent(keys.key.code, true);
    SendKeyEvent(keys.key.code, false);
    while (count > 0) SendKeyEvent(modifiers[--count], false);
}

void X11CharacterTyper::SendKeyEvent(std::uint32_t keycode, bool press) {
    XTestFakeKeyEvent(display_, keycode, press ? True : False, 0);
    ++keyEventsSent_;
    if (afterKeyEvent_) afterKeyEvent_();
}

void X11CharacterTyper::LendSparesAhead(const KeyEvent* events, std::size_t count) {
    ForgetReplacedSpares();
    const std::size_t before = spares_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const KeyEvent& event = events[i];
        if (event.character == 0 || event.IsRelease() || event.virtualKey == Vk::Shift) continue;
        if (Choose(event.character, event.AsUnicode()).kind != CharacterKeys::Fallback) continue;
        const char32_t character = event.character;
        if (std::any_of(spares_.begin(), spares_.end(),
                        [character](const Spare& s) { return s.character == character; })) {
            continue;
        }
        const std::uint32_t keycode = FreeKeycode();
        if (keycode == 0) break;  // the rest take their turn as they come
        spares_.push_back(Spare{keycode, character, Clock::now()});
    }
    if (spares_.size() == before) return;
    RecordSpares();
    for (std::size_t i = before; i < spares_.size(); ++i) {
        MapKeycode(spares_[i].keycode, xkb_utf32_to_keysym(spares_[i].character));
    }
    XSync(display_, False);
    layout_.Reload();
}

std::vector<X11CharacterTyper::Spare>::iterator X11CharacterTyper::FindSpare(char32_t character) {
    const auto it = std::find_if(spares_.begin(), spares_.end(),
                                 [character](const Spare& s) { return s.character == character; });
    // A keymap replaced since, whose news has not been read yet.
    if (it != spares_.end() && !layout_.Gives(it->keycode, character)) {
        spares_.erase(it);
        RecordSpares();
        return spares_.end();
    }
    return it;
}

std::uint32_t X11CharacterTyper::LendSpare(char32_t character) {
    auto it = FindSpare(character);
    if (it == spares_.end()) {
        it = TakeSpare(character);
        if (it == spares_.end()) return 0;
        RecordSpares();
        MapKeycode(it->keycode, xkb_utf32_to_keysym(character));
        // The server has announced the new map to every client before it sees the press that
        // follows, and our own reading of the map must include it as well.
        XSync(display_, False);
        layout_.Reload();
    }
    it->lastUse = Clock::now();
    return it->keycode;
}

std::vector<X11CharacterTyper::Spare>::iterator X11CharacterTyper::TakeSpare(char32_t character) {
    const std::uint32_t keycode = FreeKeycode();
    if (keycode != 0) {
        spares_.push_back(Spare{keycode, character, Clock::now()});
        return spares_.end() - 1;
    }
    if (spares_.empty()) {
        Report(character, "no keycode is free to lend to it");
        return spares_.end();
    }
    const auto oldest =
        std::min_element(spares_.begin(), spares_.end(),
                         [](const Spare& a, const Spare& b) { return a.lastUse < b.lastUse; });
    // A client reads the map when it gets to the key, which may be after we typed more: the
    // keycode keeps its character for as long as it would be kept idle, whatever else waits.
    if (!PauseTypingUntil(oldest->lastUse + kSpareHold)) return spares_.end();
    oldest->character = character;
    return oldest;
}

std::uint32_t X11CharacterTyper::FreeKeycode() const {
    if (spares_.size() >= kMaxSpares) return 0;
    for (int keycode = maxKeycode_; keycode >= minKeycode_; --keycode) {
        const auto code = static_cast<std::uint32_t>(keycode);
        const bool lent = std::any_of(spares_.begin(), spares_.end(),
                                      [code](const Spare& s) { return s.keycode == code; });
        if (!lent && layout_.IsUnused(code)) return code;
    }
    return 0;
}

void X11CharacterTyper::MapKeycode(std::uint32_t keycode, unsigned long keysym) {
    KeySym symbol = keysym;
    XChangeKeyboardMapping(display_, static_cast<int>(keycode), 1, &symbol, 1);
}

void X11CharacterTyper::RecordSpares() {
    std::vector<LentKeycodeMarker::Entry> lent;
    for (const Spare& spare : spares_) lent.push_back({spare.keycode, spare.character});
    marker_.Record(lent);
}

void X11CharacterTyper::ReturnIdleSpares() {
    const Clock::time_point now = Clock::now();
    const auto idle = [now](const Spare& s) { return now - s.lastUse >= kSpareHold; };
    if (std::any_of(spares_.begin(), spares_.end(), idle)) ReturnSpares(idle);
}

template <typename Pick>
void X11CharacterTyper::ReturnSpares(Pick pick) {
    if (spares_.empty()) return;
    XGrabServer(display_);
    layout_.Reload();
    for (const Spare& spare : spares_) {
        if (pick(spare) && layout_.Gives(spare.keycode, spare.character)) {
            MapKeycode(spare.keycode, NoSymbol);
        }
    }
    XUngrabServer(display_);
    std::erase_if(spares_, pick);
    RecordSpares();
    XSync(display_, False);
    layout_.Reload();
}

}  // namespace vantrel
