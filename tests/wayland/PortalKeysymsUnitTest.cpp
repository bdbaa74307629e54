// The keysyms the portal route sends for what the translator types: each character's own
// symbol and no Shift of ours around it, keys as keys.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <string>
#include <vector>

#include "PortalKeysyms.h"
#include "keys/Translator.h"

namespace vantrel {
namespace {

struct Sent {
    std::uint32_t keysym;
    bool pressed;
    friend bool operator==(const Sent&, const Sent&) = default;
};

// Records what the portal sink would send, event by event.
class KeysymRecorder : public KeySink {
  public:
    WindowId ForegroundWindow() override { return 1; }
    std::uint8_t ScanCode(std::uint8_t) override { return 1; }
    void SendKey(const KeyEvent& event) override {
        const std::uint32_t keysym = keysyms.Of(event);
        if (keysym != 0) sent.push_back({keysym, !event.IsRelease()});
    }
    PortalKeysyms keysyms;
    std::vector<Sent> sent;
};

std::vector<Sent> Typed(const std::string& bytes) {
    KeysymRecorder recorder;
    Translator translator(recorder);
    KeystrokeOwner owner;
    owner.window = 2;
    owner.portOpen = 1;
    translator.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                         static_cast<std::uint32_t>(bytes.size()));
    return recorder.sent;
}

std::vector<Sent> Tap(std::uint32_t keysym) {
    return {{keysym, true}, {keysym, false}};
}

std::string Name(std::uint32_t keysym) {
    char name[64] = {};
    xkb_keysym_get_name(keysym, name, sizeof name);
    return name;
}

// Every printable ASCII character: its own keysym pressed and released, and nothing else (a
// Shift of ours would turn ':' into '.' on a French layout).
TEST(PortalKeysyms, EveryPrintableCharacterIsItsOwnKeysymWithoutShift) {
    for (char c = ' '; c <= '~'; ++c) {
        const std::uint32_t own = xkb_utf32_to_keysym(static_cast<unsigned char>(c));
        ASSERT_NE(own, 0u) << c;
        const std::vector<Sent> sent = Typed(std::string(1, c));
        EXPECT_EQ(sent, Tap(own)) << "'" << c << "' sent " << sent.size() << " events, first "
                                  << (sent.empty() ? "none" : Name(sent[0].keysym));
    }
}

// Keys that are no characters keep their keysyms; characters around them are unaffected.
TEST(PortalKeysyms, KeysStayKeys) {
    struct Case {
        std::string bytes;
        std::vector<std::uint32_t> taps;
    };
    const std::vector<Case> cases = {
        {"\r", {XKB_KEY_Return}},
        {"\t", {XKB_KEY_Tab}},
        {"\b", {XKB_KEY_BackSpace}},
        {"A:\r", {XKB_KEY_A, XKB_KEY_colon, XKB_KEY_Return}},
        {"\x1b"
         "E.",
         {XKB_KEY_Return}},  // the escape command for Enter
    };
    for (const Case& c : cases) {
        std::vector<Sent> expected;
        for (const std::uint32_t keysym : c.taps) {
            for (const Sent& s : Tap(keysym)) expected.push_back(s);
        }
        EXPECT_EQ(Typed(c.bytes), expected) << testing::PrintToString(c.bytes);
    }
}

// A Shift of our own, with no character, is still sent and shifts the keys within it.
TEST(PortalKeysyms, OwnShiftIsSentAndShiftsKeys) {
    PortalKeysyms keysyms;
    EXPECT_EQ(keysyms.Of({Vk::Shift, 1, 0, 0, 0}), static_cast<std::uint32_t>(XKB_KEY_Shift_L));
    EXPECT_EQ(keysyms.Of({'1', 1, 0, 0, 0}), static_cast<std::uint32_t>(XKB_KEY_exclam));
    EXPECT_EQ(keysyms.Of({Vk::Shift, 1, KeyFlag::KeyUp, 0, 0}),
              static_cast<std::uint32_t>(XKB_KEY_Shift_L));
    EXPECT_EQ(keysyms.Of({'1', 1, 0, 0, 0}), static_cast<std::uint32_t>(XKB_KEY_1));
    EXPECT_EQ(keysyms.Of({Vk::Shift, 1, 0, 0, U'A'}), 0u);
}

}  // namespace
}  // namespace vantrel
