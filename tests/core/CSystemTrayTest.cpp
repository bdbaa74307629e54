// The tray icon's flags, menu dispatch, re-add and single delete, on a recording notification area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingNotificationArea.h"
#include "tray/CSystemTray.h"

namespace vantrel::test {
namespace {

using Calls = std::vector<std::string>;

// Drives a CSystemTray against a recording notification area and compares the logged calls, the
// request data and three state flags. The fixture's Create shows the icon and then clears the log,
// so a test sees only the calls it causes afterwards. Switches of the fake, such as acceptAdd or
// menuLoads, must be set before the call they are to affect. The table of icon messages reuses the
// fixture, while the lifetime test builds its own tray because it has to see the destructor run.
struct Flags {
    bool available, missing, deleted;
    friend bool operator==(const Flags&, const Flags&) = default;
};

// The order is available, missing, deleted: {true, false, false} is an icon that is shown.
Flags FlagsOf(const CSystemTray& tray) {
    return {tray.trayAvailable, tray.iconMissing, tray.iconDeleted};
}

class CSystemTrayTest : public ::testing::Test {
  protected:
    // Shown: created with an accepted add.
    void Create(bool accept = true) {
        area.acceptAdd = accept;
        tray.CreateTrayIcon("tip", 0x55);
        area.calls.clear();
        area.requests.clear();
    }

    // Declared before the tray, which is built on it and still calls it while being destroyed.
    RecordingNotificationArea area;
    CSystemTray tray{area};
};

TEST_F(CSystemTrayTest, ConstructedWithDefaults) {
    // An icon never added counts as missing and deleted, so there is nothing to remove yet.
    EXPECT_EQ(FlagsOf(tray), (Flags{false, true, true}));
    EXPECT_EQ(tray.defaultItem, 0u);
    EXPECT_TRUE(tray.defaultByPosition);
    for (std::int32_t check : tray.menuCheckStates) EXPECT_EQ(check, 0);
}

TEST_F(CSystemTrayTest, CreationAddsTheIconWithMessageIconAndTip) {
    EXPECT_TRUE(tray.CreateTrayIcon("Vantrel tip", 0x55));
    // 7 is 1 + 2 + 4, the shell's flags for callback message, icon and tip.
    EXPECT_EQ(area.calls, (Calls{"create window", "add flags 7"}));
    const TrayIconData& added = area.requests.at(0);
    // The same id comes back as wParam in OnIconNotify, which turns away any other, such as 132.
    EXPECT_EQ(added.id, 131u);
    EXPECT_EQ(added.callbackMessage, 32778u);
    EXPECT_EQ(added.icon, 0x55u);
    EXPECT_EQ(added.tip, "Vantrel tip");
    EXPECT_EQ(FlagsOf(tray), (Flags{true, false, false}));
    EXPECT_TRUE(tray.HasIcon());
}

TEST_F(CSystemTrayTest, RefusedAddLeavesTheIconFailedForGood) {
    area.acceptAdd = false;
    EXPECT_FALSE(tray.CreateTrayIcon("tip", 1));
    // The deleted flag stays true after a refused first add, which is why the removal below sends
    // no request.
    EXPECT_EQ(FlagsOf(tray), (Flags{true, true, true}));
    EXPECT_FALSE(tray.HasIcon());
    area.calls.clear();
    area.acceptAdd = true;
    tray.OnTaskbarRecreated();
    tray.OnSettingChange(kSettingWorkArea);
    tray.RemoveTrayIcon();
    EXPECT_EQ(area.calls, Calls{});
}

TEST_F(CSystemTrayTest, NoNotificationAreaMeansNoWindowAndNoRequests) {
    area.available = false;
    EXPECT_FALSE(tray.CreateTrayIcon("tip", 1));
    tray.RemoveTrayIcon();
    EXPECT_EQ(area.calls, Calls{});
    EXPECT_EQ(FlagsOf(tray), (Flags{false, true, true}));
}

TEST(TrayTipTest, CutToOneHundredTwentySevenUtf16Units) {
    const std::string exact(127, 'a');
    EXPECT_EQ(TruncateTrayTip(exact), exact);
    // 128 units lose the last one.
    EXPECT_EQ(TruncateTrayTip(exact + "b"), exact);
    // Each Chinese character is one unit of three UTF-8 bytes.
    std::string chinese;
    for (int i = 0; i < 130; ++i) chinese += "称";
    // 130 units are cut to 127, which is 381 bytes: the limit counts UTF-16 units, not bytes.
    EXPECT_EQ(TruncateTrayTip(chinese), chinese.substr(0, 127 * 3));
    // A character beyond the basic plane takes two units and is never split.
    const std::string tail = std::string(126, 'a') + "\xF0\x9F\x98\x80";
    // 126 + 2 units make 128, one too many; the pair is dropped whole, which leaves 126 rather
    // than 127.
    EXPECT_EQ(TruncateTrayTip(tail), std::string(126, 'a'));
}

TEST_F(CSystemTrayTest, ReAddsOnlyWhileShownAndUntilRefused) {
    Create();
    area.RestartShell();
    tray.OnTaskbarRecreated();
    tray.OnSettingChange(46);
    tray.OnSettingChange(kSettingWorkArea);
    // Three notices give two calls: the add after the shell's restart, and a single modify for the
    // two setting changes.
    EXPECT_EQ(area.calls, (Calls{"add flags 7", "modify flags 7"}));
    EXPECT_EQ(area.requests.at(0).tip, "tip");
    EXPECT_EQ(area.requests.at(0).icon, 0x55u);
    EXPECT_EQ(area.requests.at(1).icon, 0x55u);
    EXPECT_TRUE(tray.HasIcon());

    area.acceptAdd = false;
    area.RestartShell();
    tray.OnTaskbarRecreated();
    // Missing but not deleted: this differs from a refused first add, where both flags are true.
    EXPECT_EQ(FlagsOf(tray), (Flags{true, true, false}));  // lost
    area.acceptAdd = true;
    area.calls.clear();
    // The area would accept again, but an icon once lost is not added a second time.
    tray.OnTaskbarRecreated();
    EXPECT_EQ(area.calls, Calls{});
    // A lost icon is still deleted, once.
    tray.RemoveTrayIcon();
    // The first removal set the deleted flag, so this one sends nothing.
    tray.RemoveTrayIcon();
    EXPECT_EQ(area.calls, Calls{"delete flags 0"});
    EXPECT_EQ(FlagsOf(tray), (Flags{true, true, true}));
}

TEST_F(CSystemTrayTest, RefusedDeleteKeepsTheFlagsAndIsTriedAgain) {
    Create();
    area.acceptDelete = false;
    tray.RemoveTrayIcon();
    // The deleted flag stays false after the refusal, and that lets the next removal try again.
    EXPECT_EQ(FlagsOf(tray), (Flags{true, false, false}));
    area.acceptDelete = true;
    tray.RemoveTrayIcon();
    EXPECT_EQ(area.calls, (Calls{"delete flags 0", "delete flags 0"}));
}

TEST(CSystemTrayLifetimeTest, DestructionDeletesOnceThenDestroysTheWindow) {
    // The inner block ends the tray's life before the log is compared. The icon was already
    // removed by hand, so the destructor adds only "destroy window".
    RecordingNotificationArea area;
    {
        CSystemTray tray(area);
        tray.CreateTrayIcon("tip", 1);
        tray.RemoveTrayIcon();
    }
    EXPECT_EQ(area.calls,
              (Calls{"create window", "add flags 7", "delete flags 0", "destroy window"}));
}

TEST_F(CSystemTrayTest, RightButtonUpOpensTheMenuWithChecksAndDefault) {
    Create();
    // One position differs from the rest, so a shifted or dropped check state would show.
    tray.menuCheckStates[3] = 8;
    EXPECT_EQ(tray.OnIconNotify(131, kMouseRightButtonUp), 1);
    ASSERT_EQ(area.shownMenus.size(), 1u);
    const TrayMenuState& menu = area.shownMenus[0];
    for (std::size_t i = 0; i < kMenuCheckPositions; ++i)
        EXPECT_EQ(menu.checkStates[i], i == 3 ? 8 : 0);
    EXPECT_EQ(menu.defaultItem, 0u);
    EXPECT_TRUE(menu.defaultByPosition);
}

// One icon message with the state of the fake before it, and the expected answer and calls. Result
// 0 stands for a message that was turned away or could not be carried out, 1 for one that was
// taken, even if it causes no call.
struct NotifyCase {
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool mainWindow;
    bool menuLoads;
    std::int32_t result;
    Calls calls;
};

class IconNotifyTest : public CSystemTrayTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(IconNotifyTest, Dispatches) {
    Create();
    area.mainWindow = GetParam().mainWindow;
    area.menuLoads = GetParam().menuLoads;
    EXPECT_EQ(tray.OnIconNotify(GetParam().wParam, GetParam().lParam), GetParam().result);
    EXPECT_EQ(area.calls, GetParam().calls);
}

// 517 is right button up, 515 a left double click. The default item is position 0, so a double
// click needs the menu to turn it into command 32773. The window is brought forward before that
// lookup, so with no menu "foreground" is still logged, but the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Messages, IconNotifyTest,
    ::testing::Values(NotifyCase{132, 517, true, true, 0, {}},   // another icon's id
                      NotifyCase{131, 517, false, true, 0, {}},  // no main window
                      NotifyCase{131, 517, true, false, 0, {}},  // menu does not load
                      NotifyCase{131, 517, true, true, 1, {"menu"}},
                      // Only the low 16 bits carry the mouse message.
                      NotifyCase{131, 0x70000 + 517, true, true, 1, {"menu"}},
                      NotifyCase{131, 515, true, true, 1, {"foreground", "post 32773"}},
                      NotifyCase{131, 515, true, false, 0, {"foreground"}},
                      NotifyCase{131, 0x200, true, true, 1, {}},    // move
                      NotifyCase{131, 0x201, true, true, 1, {}},    // left down
                      NotifyCase{131, 0x202, true, true, 1, {}},    // left up
                      NotifyCase{131, 0x204, true, true, 1, {}}));  // right down

TEST_F(CSystemTrayTest, DefaultItemByCommandIsPostedAsIs) {
    Create();
    // False marks the value as a command id, not a position, so 32776 is posted without a lookup
    // in the menu.
    EXPECT_TRUE(tray.SetDefaultItem(32776, false));
    EXPECT_EQ(tray.OnIconNotify(131, kMouseLeftDoubleClick), 1);
    EXPECT_EQ(area.calls, (Calls{"foreground", "post 32776"}));
    area.menuLoads = false;
    EXPECT_TRUE(tray.SetDefaultItem(32776, false));  // unchanged: the menu is not needed
    // A new default does need the menu, which does not load here, hence false.
    EXPECT_FALSE(tray.SetDefaultItem(2, true));
    EXPECT_EQ(tray.defaultItem, 2u);  // recorded all the same
}

}  // namespace
}  // namespace vantrel::test
