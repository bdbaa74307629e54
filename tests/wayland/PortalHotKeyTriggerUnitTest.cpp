// The trigger the hot key asks the portal's GlobalShortcuts for, in the shortcuts' own form:
// modifiers by their names, the key by its keysym's.
#include <gtest/gtest.h>

#include "PortalShortcuts.h"

namespace vantrel::test {
namespace {

TEST(PortalHotKeyTrigger, NamesModifiersAndKeyAsTheShortcutsFormDoes) {
    struct Case {
        std::uint32_t modifiers;
        std::uint8_t key;
        const char* trigger;
    };
    const Case cases[] = {
        {HotKey::kControl | HotKey::kShift, 0x78, "CTRL+SHIFT+F9"},
        {HotKey::kAlt, 0x70, "ALT+F1"},
        {0, 0x7B, "F12"},
        {HotKey::kControl | HotKey::kAlt, 'A', "CTRL+ALT+a"},
        {HotKey::kSuper, 'Z', "LOGO+z"},
        {HotKey::kSuper | HotKey::kShift | HotKey::kControl | HotKey::kAlt, '7',
         "CTRL+ALT+SHIFT+LOGO+7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortalShortcuts::Trigger(HotKey{c.modifiers, c.key}).toStdString(), c.trigger);
    }
}

}  // namespace
}  // namespace vantrel::test
