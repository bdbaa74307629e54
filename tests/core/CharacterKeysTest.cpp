// How a character is typed in a layout: level modifiers, dead keys, missing ones, Caps Lock.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "keys/CharacterKeys.h"

namespace vantrel::test {
namespace {

// How Caps Lock acts on a key of the fake layout.
enum class Caps {
    Ignored,     // gives the same as without it (a Windows key without CAPLOK)
    Shifts,      // swaps the first two levels (XKB alphabetic types, Windows CAPLOK)
    Uppercases,  // the client upper-cases whatever the key gives (an XKB key without Lock)
};

struct FakeKey {
    std::uint32_t code;
    // Levels: none, Shift, AltGr, Shift+AltGr; 0 for nothing. A negative value is a dead key.
    std::array<long, 4> levels;
    Caps caps = Caps::Ignored;
};

constexpr long Dead(char32_t c) {
    return -static_cast<long>(c);
}

// A few keys of a French-like layout in two groups, the active one first.
class FakeLayout : public KeyboardLayout {
  public:
    std::size_t FindKeys(char32_t character, LayoutKey* out, std::size_t capacity) override {
        std::size_t n = 0;
        for (const FakeKey& k : keys) {
            for (std::size_t level = 0; level < 4 && n < capacity; ++level) {
                const long v = k.levels[level];
                if (v == 0 || static_cast<char32_t>(v < 0 ? -v : v) != character) continue;
                out[n++] = LayoutKey{k.code, k.code + 100, Mods(level), v < 0};
            }
        }
        return n;
    }

    char32_t CharacterWithCapsLock(const LayoutKey& key, ModifierMask modifiers) override {
        ++capsQueries;
        const FakeKey* k = Find(key.code);
        if (k == nullptr) return 0;
        std::size_t level =
            (modifiers & Modifier::Shift ? 1 : 0) + (modifiers & Modifier::AltGr ? 2 : 0);
        if ((modifiers & ~(Modifier::Shift | Modifier::AltGr)) != 0) return 0;
        if (k->caps == Caps::Shifts && level < 2) level ^= 1;
        const long v = k->levels[level];
        if (v <= 0) return 0;
        const char32_t c = static_cast<char32_t>(v);
        if (k->caps == Caps::Uppercases && c >= 'a' && c <= 'z') return c - 32;
        return c;
    }

    static ModifierMask Mods(std::size_t level) {
        return static_cast<ModifierMask>((level & 1 ? Modifier::Shift : 0) |
                                         (level & 2 ? Modifier::AltGr : 0));
    }
    const FakeKey* Find(std::uint32_t code) const {
        for (const FakeKey& k : keys)
            if (k.code == code) return &k;
        return nullptr;
    }

    std::vector<FakeKey> keys{
        {10, {'&', '1', 0, 0}, Caps::Shifts},      // digits need Shift, Caps Lock gives them
        {24, {'a', 'A', 0, 0}, Caps::Shifts},      // an ordinary letter
        {38, {'q', 'Q', 0, 0}, Caps::Uppercases},  // a letter whose case Caps Lock cannot undo
        {12, {'"', '3', '#', 0}, Caps::Shifts},    // '#' on the AltGr level
        {51, {Dead('~'), 0, 0, 0}},                // a dead '~' before the live one of key 34
        {34, {Dead('^'), Dead('"'), '~', 0}},      // '^' only as a dead key
        {35, {'$', '*', 0, 0}},
        {60, {'+', '=', '}', 0}},
        // Second group: only reached when the first has no key for the character.
        {24, {0, 0, 0, 0}},
        {70, {'z', 'Z', 0, 0}, Caps::Shifts},
        {71, {'Q', 'q', 0, 0}, Caps::Ignored},  // another key for 'q', chosen under Caps Lock
    };
    int capsQueries = 0;
};

struct Case {
    std::string name;
    char32_t character;
    ModifierState state;
    CharacterKeys::Kind kind;
    std::uint32_t code;  // the key when kind is Key
    ModifierMask press;
    ModifierMask unwanted;
};

constexpr ModifierMask kShift = Modifier::Shift;
constexpr ModifierMask kAltGr = Modifier::AltGr;
constexpr ModifierMask kCtrl = Modifier::Ctrl;
constexpr ModifierState kPlain{};
constexpr ModifierState kCapsLock{0, true};

class ChooseCharacterKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(ChooseCharacterKeysTest, ChoosesKeyAndModifiers) {
    FakeLayout layout;
    const Case& c = GetParam();
    const CharacterKeys chosen = ChooseCharacterKeys(c.character, layout, c.state);
    EXPECT_EQ(chosen.kind, c.kind);
    if (c.kind == CharacterKeys::Key) {
        EXPECT_EQ(chosen.key.code, c.code);
        EXPECT_EQ(chosen.key.scanCode, c.code + 100);
        EXPECT_FALSE(chosen.key.dead);
        EXPECT_EQ(chosen.press, c.press);
    }
    EXPECT_EQ(chosen.unwanted, c.unwanted);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ChooseCharacterKeysTest,
    ::testing::Values(
        Case{"PlainLevel", 'a', kPlain, CharacterKeys::Key, 24, 0, 0},
        Case{"ShiftLevel", 'A', kPlain, CharacterKeys::Key, 24, kShift, 0},
        Case{"DigitNeedsShift", '1', kPlain, CharacterKeys::Key, 10, kShift, 0},
        Case{"AltGrLevel", '#', kPlain, CharacterKeys::Key, 12, kAltGr, 0},
        Case{"AltGrPlusNothingElse", '}', kPlain, CharacterKeys::Key, 60, kAltGr, 0},
        Case{"OnlyDead", '^', kPlain, CharacterKeys::Fallback, 0, 0, 0},
        Case{"DeadOnShiftLevel", '"', kPlain, CharacterKeys::Key, 12, 0, 0},
        Case{"LiveKeyAfterDeadOne", '~', kPlain, CharacterKeys::Key, 34, kAltGr, 0},
        Case{"Missing", U'\u0436', kPlain, CharacterKeys::Fallback, 0, 0, 0},
        Case{"SecondGroup", 'z', kPlain, CharacterKeys::Key, 70, 0, 0},
        Case{"FirstGroupFirst", 'q', kPlain, CharacterKeys::Key, 38, 0, 0},
        // Caps Lock: the Shift of a key it turns is inverted, others keep their level.
        Case{"CapsLowercase", 'a', kCapsLock, CharacterKeys::Key, 24, kShift, 0},
        Case{"CapsUppercase", 'A', kCapsLock, CharacterKeys::Key, 24, 0, 0},
        Case{"CapsDigit", '1', kCapsLock, CharacterKeys::Key, 10, 0, 0},
        Case{"CapsSymbolOnDigitKey", '&', kCapsLock, CharacterKeys::Key, 10, kShift, 0},
        Case{"CapsIgnoredKey", '*', kCapsLock, CharacterKeys::Key, 35, kShift, 0},
        Case{"CapsAltGr", '#', kCapsLock, CharacterKeys::Key, 12, kAltGr, 0},
        Case{"CapsUndoableGoesToNextKey", 'q', kCapsLock, CharacterKeys::Key, 71, kShift, 0},
        Case{"CapsUndoableUppercase", 'Q', kCapsLock, CharacterKeys::Key, 38, kShift, 0},
        Case{"CapsDeadStillFallback", '^', kCapsLock, CharacterKeys::Fallback, 0, 0, 0},
        // Held modifiers that the level does not want are named; those it wants are not.
        Case{"HeldShiftUnwanted", 'a', {kShift, false}, CharacterKeys::Key, 24, 0, kShift},
        Case{"HeldShiftWanted", 'A', {kShift, false}, CharacterKeys::Key, 24, kShift, 0},
        Case{"HeldCtrlAndShift",
             'A',
             {kShift | kCtrl, false},
             CharacterKeys::Key,
             24,
             kShift,
             kCtrl},
        Case{"HeldWithFallback", '^', {kCtrl, false}, CharacterKeys::Fallback, 0, 0, kCtrl},
        Case{"HeldShiftUnderCaps", 'a', {kShift, true}, CharacterKeys::Key, 24, kShift, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ChooseCharacterKeys, AsksCapsLockOnlyWhenItIsOn) {
    FakeLayout layout;
    ChooseCharacterKeys('a', layout, kPlain);
    EXPECT_EQ(layout.capsQueries, 0);
    ChooseCharacterKeys('a', layout, kCapsLock);
    EXPECT_GT(layout.capsQueries, 0);
}

// A key lent to a character is the only one considered, whatever key of the layout gives it
// too: 'a' on the layout's key 24 and on the lent key 90, which Caps Lock turns as XKB's
// alphabetic type does.
TEST(ChooseCharacterKeysOn, ChoosesOnlyTheLentKey) {
    FakeLayout layout;
    layout.keys.push_back(FakeKey{90, {'a', 'A', 0, 0}, Caps::Shifts});
    struct Row {
        char32_t character;
        std::uint32_t code;
        ModifierState state;
        CharacterKeys::Kind kind;
        ModifierMask press;
        ModifierMask unwanted;
    };
    const Row rows[] = {
        {'a', 90, kPlain, CharacterKeys::Key, 0, 0},
        {'A', 90, kPlain, CharacterKeys::Key, kShift, 0},
        {'a', 90, kCapsLock, CharacterKeys::Key, kShift, 0},
        {'a', 90, {kCtrl, false}, CharacterKeys::Key, 0, kCtrl},
        {'z', 90, kPlain, CharacterKeys::Fallback, 0, 0},  // the key gives another character
        {'#', 12, kPlain, CharacterKeys::Key, kAltGr, 0},
    };
    for (const Row& row : rows) {
        const CharacterKeys chosen =
            ChooseCharacterKeysOn(row.code, row.character, layout, row.state);
        EXPECT_EQ(chosen.kind, row.kind) << static_cast<char>(row.character);
        if (row.kind == CharacterKeys::Key) {
            EXPECT_EQ(chosen.key.code, row.code);
        }
        EXPECT_EQ(chosen.press, row.press) << static_cast<char>(row.character);
        EXPECT_EQ(chosen.unwanted, row.unwanted) << static_cast<char>(row.character);
    }
}

// As itself a character never takes a key, and waits for every held modifier as a fallback
// does.
TEST(CharacterAsItself, IsAlwaysTheFallbackAndNamesHeldModifiers) {
    EXPECT_EQ(CharacterAsItself(kPlain), CharacterKeys{});
    const CharacterKeys held = CharacterAsItself({kShift | kCtrl, true});
    EXPECT_EQ(held.kind, CharacterKeys::Fallback);
    EXPECT_EQ(held.unwanted, kShift | kCtrl);
}

// A layout that reports more keys than it is given room for must not overrun the caller.
class FloodingLayout : public KeyboardLayout {
  public:
    std::size_t FindKeys(char32_t, LayoutKey* out, std::size_t capacity) override {
        for (std::size_t i = 0; i < capacity; ++i) out[i] = LayoutKey{1, 1, 0, true};
        return capacity + 50;
    }
    char32_t CharacterWithCapsLock(const LayoutKey&, ModifierMask) override { return 0; }
};

TEST(ChooseCharacterKeys, KeepsToItsRoomWhenTheLayoutOverstates) {
    FloodingLayout layout;
    EXPECT_EQ(ChooseCharacterKeys('x', layout, kPlain).kind, CharacterKeys::Fallback);
}

}  // namespace
}  // namespace vantrel::test
