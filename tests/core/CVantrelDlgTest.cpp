// The main window's behaviour on a recording view, an in-memory profile, tray and serial devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MainWindowWorld.h"
#include "RecordingSettingsPlatform.h"
#include "app/CVantrelDlg.h"
#include "keys/TypeReceivedData.h"

namespace vantrel::test {
namespace {

using Calls = std::vector<std::string>;

// Drives the main window's dialog with everything outside it replaced by recorders: the view logs
// window calls and messages, the profile logs writes, the lines object logs what reaches the
// serial devices. A test first sets up that world, then calls Started(), which builds the dialog
// and runs its start, including the first attempt to open a port. After that it calls the handlers
// directly, as the message loop would, and compares the logs. Start writes to the logs too, so
// tests that look at one later step clear them first.
class CVantrelDlgTest : public ::testing::Test, public MainWindowWorld {
  protected:
    // The dialog is made late, so that a test can set up the profile and the world first.
    CVantrelDlg& Dlg() {
        // Built once and then reused, so Started() after Dlg() works on the same dialog, with
        // whatever was attached to it in between.
        if (!dlg) dlg.emplace(view, profile, area, serial);
        return *dlg;
    }
    CVantrelDlg& Started() {
        Dlg().OnInitDialog();
        return *dlg;
    }
    // Starts with the DYMO remembered but not plugged in, beside a serial port that would open.
    void StartedAwaitingTheDymo() {
        // The stored port is a zero-based row, so 2 means COM3, the one device present. A dialog
        // that wrongly fell back to the serial port would therefore succeed, and the tests would
        // see comPort open.
        lines->present = {3};
        profile.Set(kScaleComPortEntry, 2);
        profile.SetText(kHidScaleEntry, "0922:8009:S1");
        profile.SetText(kHidScaleNameEntry, "DYMO M10 Scale (0922:8009)");
        Started();
    }
    // Check states of the three mode items, which sit at menu positions 2 to 4, so mode m is at
    // position m + 2. A checked item holds 8 and an unchecked one 0: mode 1 gives {0, 8, 0}.
    std::vector<std::int32_t> ModeChecks() {
        const auto& checks = dlg->trayIcon.menuCheckStates;
        return {checks[2], checks[3], checks[4]};
    }
    // Complements ModeChecks(): a mode command must leave the check state of the other menu
    // positions at 0.
    bool OnlyModeChecksSet() {
        for (std::size_t i = 0; i < kMenuCheckPositions; ++i) {
            if (i >= 2 && i <= 4) continue;
            if (dlg->trayIcon.menuCheckStates[i] != 0) return false;
        }
        return true;
    }
    // Checks the dialog's own flag, the serial port and the controls together, since they have to
    // change as one. The lists must be usable again, or no other port could be chosen.
    void ExpectClosed() {
        EXPECT_EQ(dlg->portOpen, 0);
        EXPECT_FALSE(dlg->comPort.IsOpen());
        EXPECT_EQ(view.buttonCaption, "Open");
        EXPECT_TRUE(view.portListEnabled);
        EXPECT_TRUE(view.baudListEnabled);
    }
    // Holds for a serial port only. With a HID scale portOpen is 1 while comPort stays closed, so
    // those tests check the two separately.
    void ExpectOpen() {
        EXPECT_EQ(dlg->portOpen, 1);
        EXPECT_TRUE(dlg->comPort.IsOpen());
        EXPECT_EQ(view.buttonCaption, "Close");
        EXPECT_FALSE(view.portListEnabled);
        EXPECT_FALSE(view.baudListEnabled);
    }
};

// With an empty profile the start falls back to row 0 (COM1) and baud row 3 (9600). Both choices
// are written back although the open fails, and the window stays visible because only a successful
// open hides it.
TEST_F(CVantrelDlgTest, FirstStartWithoutPortsInitialisesInOrderAndReportsTheFailedOpen) {
    EXPECT_TRUE(Dlg().OnInitDialog());
    EXPECT_EQ(view.windowCalls,
              (Calls{"separator", "item 16 关于 Vantrel(&A)...", "item 512 简体中文",
                     "item 528 繁体中文", "item 544 English", "icons", "enumerate", "rows 20"}));
    EXPECT_EQ(area.calls, (Calls{"create window", "add flags 7"}));
    EXPECT_EQ(area.requests.at(0).tip, Text(UiLanguage::English, TextId::TrayTip));
    EXPECT_EQ(view.rows.front(), "COM1");
    EXPECT_EQ(view.portSelection, 0);
    EXPECT_EQ(view.BaudListText(), "9600");
    EXPECT_EQ(view.messages, Calls{"Open fail\nOpening COM1: No such file or directory"});
    EXPECT_EQ(profile.writes, (Calls{"ScaleComPort=0", "ScaleComBaud=3"}));
    EXPECT_EQ(dlg->RDataMode, 0);
    EXPECT_EQ(ModeChecks(), (std::vector<std::int32_t>{8, 0, 0}));
    EXPECT_FALSE(dlg->minimizedToTray());
    ExpectClosed();
}

// The message is the translated text, a newline, then the system's reason. Cutting at the newline
// keeps the check independent of the reason's wording.
TEST_F(CVantrelDlgTest, FailedOpenKeepsTheLanguagesTextAsItsFirstLine) {
    view.language = UiLanguage::Traditional;
    Started();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].substr(0, view.messages[0].find('\n')), "打開失敗");
}

// Row 30 does not exist among the 20 rows, so the selection becomes -1. The port number is the row
// plus one, hence COM0 in the message, and the -1 is what gets stored.
TEST_F(CVantrelDlgTest, StoredPortPastTheListOpensNothingAndStoresMinusOne) {
    profile.Set(kScaleComPortEntry, 30);
    Started();
    EXPECT_EQ(view.portSelection, -1);
    EXPECT_EQ(view.messages, Calls{"Open fail\nOpening COM0: No such file or directory"});
    EXPECT_EQ(profile.Get(kScaleComPortEntry), -1);
}

// Without a selected baud row the port is still opened and configured, with rate 0 passed on to
// the device.
TEST_F(CVantrelDlgTest, StoredBaudMinusOneAsksForRateZero) {
    lines->present = {1};
    profile.Set(kScaleComBaudEntry, -1);
    Started();
    EXPECT_EQ(view.baudSelection, -1);
    EXPECT_EQ(lines->log, (Calls{"open 1", "baud 0"}));
}

// An empty stored value means the profile has no such entry, which differs from an entry holding 0
// even though both give a delay of 0.
struct KeyDelayCase {
    std::optional<std::int32_t> stored;
    std::int32_t used;
};

class KeyDelayTest : public CVantrelDlgTest, public ::testing::WithParamInterface<KeyDelayCase> {};

TEST_P(KeyDelayTest, StoredValueReachesTheTranslatorOrReadsAsZero) {
    if (GetParam().stored) profile.Set(kKeyDelayEntry, *GetParam().stored);
    Started();
    // Read through the KeystrokeOwner base, because that is the object the port's owner pointer
    // refers to when data arrives.
    EXPECT_EQ(static_cast<KeystrokeOwner&>(*dlg).keyDelay.load(), GetParam().used);
    for (const std::string& write : profile.writes) {
        EXPECT_EQ(write.find(kKeyDelayEntry), std::string::npos) << "read only, never written";
    }
}

// The accepted range is 0 to 1000. A value outside it counts as 0 and is not clamped: 1000 stays
// 1000, but 1001 gives 0.
INSTANTIATE_TEST_SUITE_P(Profile, KeyDelayTest,
                         ::testing::Values(KeyDelayCase{std::nullopt, 0}, KeyDelayCase{0, 0},
                                           KeyDelayCase{25, 25}, KeyDelayCase{1000, 1000},
                                           KeyDelayCase{1001, 0}, KeyDelayCase{-1, 0},
                                           KeyDelayCase{INT32_MIN, 0}, KeyDelayCase{INT32_MAX, 0}));

// An unknown mode is neither corrected nor reset at start. It stays in RDataMode as 5, and no menu
// item is checked for it.
TEST_F(CVantrelDlgTest, StoredModeOutOfRangeChecksNothingAndStays) {
    profile.Set(kRDataModeEntry, 5);
    Started();
    EXPECT_EQ(dlg->RDataMode, 5);
    EXPECT_EQ(ModeChecks(), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(CVantrelDlgTest, SuccessfulOpenAtStartHidesFirstThenOwnsThePort) {
    lines->present = {3};
    profile.Set(kScaleComPortEntry, 2);
    profile.Set(kScaleComBaudEntry, 7);
    // A discovered name takes the place of the plain row with the same port number, here row 2 for
    // COM3, so row indexes stored in the profile keep their meaning.
    view.discovered = {"USB Serial Device (COM3)"};
    Started();
    EXPECT_EQ(view.rows[2], "USB Serial Device (COM3)");
    EXPECT_EQ(lines->log, (Calls{"open 3", "baud 115200"}));
    // Only the last three calls matter here: the window goes to the tray before the button's
    // caption changes to Close.
    const Calls tail(view.windowCalls.end() - 3, view.windowCalls.end());
    EXPECT_EQ(tail, (Calls{"attach", "invisible", "caption Close"}));
    EXPECT_TRUE(dlg->minimizedToTray());
    EXPECT_TRUE(view.messages.empty());
    // The owner is kept as void*, which drops the type, so the address must be that of the
    // KeystrokeOwner part. With several bases that can differ from the dialog's own address, hence
    // the cast to the base before the one to void*.
    EXPECT_EQ(dlg->comPort.owner.load(), static_cast<void*>(static_cast<KeystrokeOwner*>(&*dlg)));
    EXPECT_EQ(dlg->comPort.onData.load(), &TypeReceivedData);
    EXPECT_NE(dlg->comPort.onError.load(), nullptr);
    ExpectOpen();

    // "Recovery" shows the window with the port still open.
    view.windowCalls.clear();
    EXPECT_TRUE(dlg->OnCommand(kCmdRecovery));
    EXPECT_EQ(view.windowCalls,
              (Calls{"detach", "visible", "redraw", "activate parent", "activate"}));
    EXPECT_FALSE(dlg->minimizedToTray());

    dlg->OnOpenClose();
    EXPECT_EQ(lines->log.back(), "close 3");
    ExpectClosed();
    // The links stay set across closes.
    EXPECT_EQ(dlg->comPort.onData.load(), &TypeReceivedData);
}

// A new line reaches an open port by opening it again; other settings leave the port alone.
TEST_F(CVantrelDlgTest, ANewLineReopensAnOpenPort) {
    lines->present = {3};
    profile.Set(kScaleComPortEntry, 2);
    profile.Set(kScaleComBaudEntry, 1);
    RecordingSettingsPlatform settings;
    Dlg().AttachSettings(settings);
    Started();
    ExpectOpen();
    // Only the key delay differs from the settings in force, so the log below must still hold
    // nothing but the open made at start.
    UserSettings edited;
    edited.keyDelayMs = 20;
    settings.answer = edited;
    dlg->OnSettings();
    EXPECT_EQ(lines->log, (Calls{"open 3", "baud 2400"}));

    // Seven data bits, even parity and one stop bit, read back below as 7E1. The rate stays 2400,
    // since it comes from the baud list and not from these settings.
    edited.line = {7, Parity::Even, 1, FlowControl::NoFlow, false};
    settings.answer = edited;
    dlg->OnSettings();
    EXPECT_EQ(lines->log, (Calls{"open 3", "baud 2400", "close 3", "open 3", "baud 2400"}));
    EXPECT_EQ(lines->line.Text(), "7E1");
    ExpectOpen();
    EXPECT_TRUE(view.messages.empty());

    // A port that no longer opens is said so and left closed.
    lines->present.clear();
    // The parity has to change again, because an unchanged line would not cause a reopen. The old
    // port is closed before the new attempt, so the failure leaves no port open, and the log ends
    // with the close.
    edited.line.parity = Parity::Odd;
    settings.answer = edited;
    dlg->OnSettings();
    EXPECT_EQ(lines->log.back(), "close 3");
    EXPECT_EQ(view.messages.size(), 1u);
    ExpectClosed();
}

// The failed open at start leaves the dialog closed, so the button opens. Rows 4 and 6 must end up
// in the profile and select COM5 at 56000.
TEST_F(CVantrelDlgTest, OpenFromTheButtonStoresTheListsChoicesFirst) {
    Started();
    profile.writes.clear();
    lines->present = {5};
    view.SelectPortListEntry(4);
    view.SelectBaudListEntry(6);
    dlg->OnOpenClose();
    EXPECT_EQ(profile.writes, (Calls{"ScaleComPort=4", "ScaleComBaud=6"}));
    EXPECT_EQ(lines->log, (Calls{"open 5", "baud 56000"}));
    ExpectOpen();
}

// Here the device opens but refuses its settings, which is reported as a stop message instead of
// the Open fail text used when a port cannot be opened at all.
TEST_F(CVantrelDlgTest, ConfigureFailureShowsTheStopMessageAndStaysClosed) {
    lines->present = {1};
    lines->configureFails = true;
    Started();
    ASSERT_EQ(view.messages.size(), 1u);
    // A result of 0 from rfind with start position 0 means the text begins with the prefix. The
    // system's reason after it may vary.
    EXPECT_EQ(view.messages[0].rfind("stop: Configuring COM1: ", 0), 0u) << view.messages[0];
    EXPECT_EQ(profile.writes, (Calls{"ScaleComPort=0", "ScaleComBaud=3"}));
    ExpectClosed();
    // The device was released: the next try finds it free.
    lines->configureFails = false;
    dlg->OnOpenClose();
    ExpectOpen();
}

struct ModeCase {
    std::uint32_t command;
    std::int32_t mode;
    std::vector<std::int32_t> checks;
};

class ModeCommandTest : public CVantrelDlgTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeCommandTest, SetsModeChecksAndProfile) {
    // Starting from mode 5, which checks no item, makes each case a real change. From the default
    // mode 0 the normal mode case would pass even if the command did nothing.
    profile.Set(kRDataModeEntry, 5);
    Started();
    profile.writes.clear();
    EXPECT_TRUE(dlg->OnCommand(GetParam().command));
    EXPECT_EQ(dlg->RDataMode, GetParam().mode);
    EXPECT_EQ(ModeChecks(), GetParam().checks);
    EXPECT_TRUE(OnlyModeChecksSet());
    EXPECT_EQ(profile.writes, Calls{"RDataMode=" + std::to_string(GetParam().mode)});
}

INSTANTIATE_TEST_SUITE_P(Commands, ModeCommandTest,
                         ::testing::Values(ModeCase{kCmdNormalMode, 0, {8, 0, 0}},
                                           ModeCase{kCmdOnlyWeight, 1, {0, 8, 0}},
                                           ModeCase{kCmdOnlyNumber, 2, {0, 0, 8}}));

// Walks the table the tray menu is built from, so an item added there without a handler fails
// here. A command that ends the dialog is only recorded by the view, so one dialog can serve the
// whole loop.
TEST_F(CVantrelDlgTest, EveryTrayMenuItemIsACommandTheWindowHandles) {
    Started();
    for (const TrayMenuItem& item : kTrayMenu) {
        EXPECT_TRUE(dlg->OnCommand(item.command)) << "command " << item.command;
    }
    EXPECT_FALSE(dlg->OnCommand(kCmdRecovery + 1));
}

// A mode chosen while the port is open takes effect without closing it, because the field changed
// is the one the KeystrokeOwner base holds.
TEST_F(CVantrelDlgTest, ModeChangesWhileOpenReachTheTranslatorsFields) {
    lines->present = {1};
    Started();
    dlg->OnOnlyNumber();
    EXPECT_EQ(static_cast<KeystrokeOwner&>(*dlg).RDataMode.load(), 2);
    ExpectOpen();
}

TEST_F(CVantrelDlgTest, UnknownCommandIsNotHandled) {
    EXPECT_FALSE(Dlg().OnCommand(32774));
}

// The handled flag tells whether the dialog dealt with the id itself. For ids it does not handle,
// the expected list of window calls is empty.
struct SysCase {
    std::uint32_t id;
    bool handled;
    Calls calls;
};

class SysCommandTest : public CVantrelDlgTest, public ::testing::WithParamInterface<SysCase> {};

TEST_P(SysCommandTest, Dispatches) {
    Started();
    view.windowCalls.clear();
    EXPECT_EQ(dlg->OnSysCommand(GetParam().id), GetParam().handled);
    EXPECT_EQ(view.windowCalls, GetParam().calls);
}

// The dialog's own items are compared without their low four bits, which Windows reserves for
// itself: 16 + 5 is still the About item and 528 + 15 still a language item.
INSTANTIATE_TEST_SUITE_P(Ids, SysCommandTest,
                         ::testing::Values(SysCase{16, true, {"about"}},
                                           SysCase{16 + 5, true, {"about"}},
                                           SysCase{512, true, {"post close"}},
                                           SysCase{528 + 15, true, {"post close"}},
                                           SysCase{544, true, {"post close"}},
                                           SysCase{0xF020, true, {"attach", "invisible"}},
                                           // Minimize is compared whole, low bits included.
                                           SysCase{0xF021, false, {}}, SysCase{0xF060, false, {}},
                                           SysCase{0xF120, false, {}}));

// Pairs a language item of the system menu with the number stored for it. Item 544, English,
// stores 1033.
struct LanguageCase {
    std::uint32_t id;
    std::int32_t language;
};

class LanguageItemTest : public CVantrelDlgTest,
                         public ::testing::WithParamInterface<LanguageCase> {};

// The choice takes effect in two steps. The item stores the language, sets restartPending and
// posts a close; OnClose then closes the port, starts a new instance and ends this one. The port
// must not stay held, or the new instance could not open it.
TEST_P(LanguageItemTest, StoresTheLanguageAndRestartsAfterClosingThePort) {
    lines->present = {1};
    profile.Set(kLanguageEntry, GetParam().language);  // the language in force restarts too
    Started();
    profile.writes.clear();
    view.windowCalls.clear();
    dlg->OnSysCommand(GetParam().id);
    EXPECT_EQ(profile.writes, Calls{"Language=" + std::to_string(GetParam().language)});
    EXPECT_EQ(dlg->restartPending, 1);
    ExpectOpen();  // nothing closes before WM_CLOSE arrives
    dlg->OnClose();
    EXPECT_EQ(lines->log.back(), "close 1");
    EXPECT_EQ(view.windowCalls, (Calls{"post close", "new instance", "end 2"}));
    EXPECT_EQ(dlg->restartPending, 0);
    EXPECT_EQ(dlg->portOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageItemTest,
                         ::testing::Values(LanguageCase{512, 2052}, LanguageCase{528, 3076},
                                           LanguageCase{544, 1033}));

// With restartPending at 0, OnClose only ends the dialog. This is the counterpart of the language
// test and guards against a restart on each ordinary close.
TEST_F(CVantrelDlgTest, CloseWithoutALanguageChoiceStartsNothing) {
    Started();
    view.windowCalls.clear();
    dlg->OnClose();
    EXPECT_EQ(view.windowCalls, Calls{"end 2"});
}

// The two ways out give different results, 1 for the Exit command and 2 for Escape. Neither
// touches the port, which is closed when the dialog object is destroyed.
TEST_F(CVantrelDlgTest, ExitAndEscapeEndTheDialogWithoutClosingThePort) {
    lines->present = {1};
    Started();
    view.windowCalls.clear();
    EXPECT_TRUE(dlg->OnCommand(kCmdExit));
    dlg->OnCancel();
    EXPECT_EQ(view.windowCalls, (Calls{"end 1", "end 2"}));
    ExpectOpen();
    dlg.reset();  // the port goes with the dialog object
    EXPECT_EQ(lines->log.back(), "close 1");
}

TEST_F(CVantrelDlgTest, SystemMenuItems) {
    // With no About text, both the About item and the separator before it are left out, so the
    // language items come first.
    view.emptyAboutText = true;
    Started();
    EXPECT_EQ(Calls(view.windowCalls.begin(), view.windowCalls.begin() + 3),
              (Calls{"item 512 简体中文", "item 528 繁体中文", "item 544 English"}));

    // A view without a system menu gets no items at all, and the start goes straight to the icons.
    // The second dialog is declared after its view and area, so it is destroyed before them.
    RecordingMainView bare;
    bare.systemMenu = false;
    RecordingNotificationArea otherArea;
    CVantrelDlg other(bare, profile, otherArea, serial);
    other.OnInitDialog();
    EXPECT_EQ(bare.windowCalls.front(), "icons");
}

// A window hidden without a tray icon could not be brought back by the user, so when the icon is
// refused both the automatic hide and the two minimize commands fall back to an ordinary minimize.
TEST_F(CVantrelDlgTest, WithoutATrayIconAnOpenMinimizesInsteadOfHiding) {
    area.acceptAdd = false;
    lines->present = {1};
    Started();
    EXPECT_FALSE(dlg->minimizedToTray());
    EXPECT_EQ(std::count(view.windowCalls.begin(), view.windowCalls.end(), "invisible"), 0);
    EXPECT_EQ(std::count(view.windowCalls.begin(), view.windowCalls.end(), "minimize"), 1);
    ExpectOpen();
    view.windowCalls.clear();
    dlg->OnCommand(kCmdMinimize);
    dlg->OnSysCommand(kScMinimize);
    EXPECT_EQ(view.windowCalls, (Calls{"minimize", "minimize"}));
}

TEST_F(CVantrelDlgTest, AfterAWorkAreaChangeTheWindowStillHidesInTheTray) {
    Started();
    dlg->trayIcon.OnSettingChange(kSettingWorkArea);
    EXPECT_TRUE(dlg->trayIcon.HasIcon());
    view.windowCalls.clear();
    dlg->OnCommand(kCmdMinimize);
    EXPECT_TRUE(dlg->minimizedToTray());
    EXPECT_EQ(std::count(view.windowCalls.begin(), view.windowCalls.end(), "invisible"), 1);
    EXPECT_EQ(std::count(view.windowCalls.begin(), view.windowCalls.end(), "minimize"), 0);

    // A restarted shell gets the icon back.
    area.RestartShell();
    // Cleared so that only the answer to the new taskbar shows: the icon is added again, but the
    // window behind it is not created a second time.
    area.calls.clear();
    dlg->trayIcon.OnTaskbarRecreated();
    EXPECT_EQ(area.calls, Calls{"add flags 7"});
    EXPECT_TRUE(area.iconHeld);
}

TEST_F(CVantrelDlgTest, ReaderErrorReachesTheUiThreadAndClosesThePort) {
    lines->present = {3};
    profile.Set(kScaleComPortEntry, 2);
    Started();
    ExpectOpen();
    {
        // The flag is set under the mutex the reader waits with, so the reader cannot miss the
        // change between checking it and going to sleep.
        std::lock_guard lock(lines->mutex);
        lines->failLine = true;
        lines->changed.notify_all();
    }
    ASSERT_TRUE(view.WaitForReaderError());
    EXPECT_NE(view.readerErrorThreads.at(0), std::this_thread::get_id());
    EXPECT_TRUE(view.messages.empty());  // nothing shown from the reader thread
    const std::string text = view.readerErrors.at(0);
    EXPECT_EQ(text.rfind("Reading COM3: ", 0), 0u) << text;

    // The test now plays the UI thread and hands over the text the reader reported. Only this call
    // shows the message and closes the port.
    dlg->OnReaderError(text);
    EXPECT_EQ(view.messages, Calls{"stop: " + text});
    ExpectClosed();
    // A second report of the same failure finds the port closed and says nothing more.
    dlg->OnReaderError(text);
    EXPECT_EQ(view.messages.size(), 1u);
}

// A view whose hiding takes long enough for the reader to fail its first read and report it.
class SlowToHideView : public RecordingMainView {
  public:
    // Holds up the hide during the start until the first read has failed, for at most three
    // seconds, so the error report arrives while OnInitDialog is still running. Showing the window
    // is not delayed.
    void SetWindowVisible(bool visible) override {
        if (!visible) {
            std::unique_lock lock(lines->mutex);
            lines->changed.wait_for(lock, std::chrono::seconds(3),
                                    [this] { return lines->failedReads > 0; });
            // Released before the sleep, since the reader may need this mutex to finish its
            // report.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the report is sent
        }
        RecordingMainView::SetWindowVisible(visible);
    }
    // Must be set before the dialog starts, because hiding the window uses it without a check.
    std::shared_ptr<FakeLines> lines;
};

TEST_F(CVantrelDlgTest, ReaderErrorOnTheFirstReadIsNotLost) {
    SlowToHideView slowView;
    slowView.lines = lines;
    lines->present = {1};
    lines->failLine = true;
    // Built directly because Dlg() would use the fixture's own view. The port still counts as open
    // after the early report, so OnReaderError finds something to close; if it did not, the error
    // would be dropped and the dead port kept.
    dlg.emplace(slowView, profile, area, serial);
    dlg->OnInitDialog();
    ASSERT_EQ(dlg->portOpen, 1);
    ASSERT_TRUE(slowView.WaitForReaderError());
    dlg->OnReaderError(slowView.readerErrors.at(0));
    EXPECT_EQ(dlg->portOpen, 0);
    EXPECT_FALSE(dlg->comPort.IsOpen());
    EXPECT_EQ(slowView.messages.size(), 1u);
    dlg.reset();  // before the view it uses
}

// Both PostNcDestroy and the destructor could remove the icon. The exact list shows that the
// second finds nothing left to do.
TEST_F(CVantrelDlgTest, PostNcDestroyRemovesTheIconOnce) {
    Started();
    area.calls.clear();
    dlg->PostNcDestroy();
    dlg.reset();
    EXPECT_EQ(area.calls, (Calls{"delete flags 0", "destroy window"}));
}

// The profile remembers this scale as 0922:8009:S1, that is vendor, product and serial number. The
// device path is not part of it, as it can change from one plugging in to the next.
const HidScaleListing kDymo = {"/dev/hidraw5", "DYMO M10 Scale (0922:8009)", 0x0922, 0x8009, "S1"};

// The scale is recognised by its identity and not by path or row: it now sits at /dev/hidraw9
// behind another scale. The 20 serial rows come first, so the two scales take rows 20 and 21.
TEST_F(CVantrelDlgTest, TheRememberedHidScaleIsListedAfterTheSerialPortsAndOpenedOnAnySocket) {
    HidScaleListing moved = kDymo;
    moved.path = "/dev/hidraw9";
    view.hidScales = {{"/dev/hidraw2", "Other Scale (0eb8:f000)", 0x0eb8, 0xf000, ""}, moved};
    profile.SetText(kHidScaleEntry, "0922:8009:S1");
    Started();
    ASSERT_EQ(view.rows.size(), 22u);
    EXPECT_EQ(view.rows[20], "Other Scale (0eb8:f000)");
    EXPECT_EQ(view.rows[21], "DYMO M10 Scale (0922:8009)");
    EXPECT_EQ(view.portSelection, 21);
    EXPECT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(dlg->readingOutput.PortName(), "DYMO M10 Scale (0922:8009)");
    EXPECT_FALSE(dlg->comPort.IsOpen());
    dlg->OnOpenClose();
    EXPECT_EQ(dlg->portOpen, 0);
    EXPECT_EQ(view.hid.events,
              (std::vector<std::string>{"open /dev/hidraw9 DYMO M10 Scale (0922:8009)", "close"}));
}

// The notices every platform shows, in the language in force, for an unplug and a replug.
TEST_F(CVantrelDlgTest, AnUnpluggedHidScaleIsToldByNameAndSoIsItsReturn) {
    view.language = UiLanguage::Simplified;
    view.hidScales = {kDymo};
    profile.SetText(kHidScaleEntry, "0922:8009:S1");
    Started();
    ASSERT_EQ(dlg->portOpen, 1);
    {
        std::lock_guard lock(view.hid.mutex);
        // An empty entry in the script makes the next read fail as if the scale were pulled out.
        // The scale stays in the view's list, so it is found again without further help, and
        // portOpen remains 1 throughout.
        view.hid.script.push_back(std::nullopt);
    }
    view.hid.changed.notify_all();
    ASSERT_TRUE(view.WaitForNotices(1));
    EXPECT_EQ(
        view.notices[0],
        "HID 秤 DYMO M10 Scale (0922:8009) 已断开（被拔出？）：error 19。重新插上后会再次读取。");
    ASSERT_TRUE(view.WaitForNotices(2));
    EXPECT_EQ(view.notices[1], "HID 秤 DYMO M10 Scale (0922:8009) 已插上，从现在起读取。");
    EXPECT_EQ(dlg->portOpen, 1);
}

// An absent scale is waited for instead of being replaced by the serial port, although COM3 would
// open. Waiting counts as open, so the button says Close, but no row is selected because the scale
// is not in the list.
TEST_F(CVantrelDlgTest, ARememberedHidScaleNotPluggedInIsSaidByNameAndReadOncePluggedIn) {
    StartedAwaitingTheDymo();
    EXPECT_FALSE(dlg->comPort.IsOpen());
    EXPECT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(view.buttonCaption, "Close");
    EXPECT_EQ(view.portSelection, -1);
    EXPECT_EQ(dlg->readingOutput.PortName(), "DYMO M10 Scale (0922:8009)");
    ASSERT_TRUE(view.WaitForNotices(1));
    EXPECT_EQ(view.notices[0],
              "The HID scale DYMO M10 Scale (0922:8009) is not plugged in. It is read as soon as "
              "it is; until then nothing is typed.");
    {
        // The second notice comes without the test calling the dialog, so the list is looked at
        // from another thread and may only be changed under the view's mutex.
        std::lock_guard lock(view.mutex);
        view.hidScales = {kDymo};
    }
    ASSERT_TRUE(view.WaitForNotices(2));
    EXPECT_EQ(view.notices[1],
              "The HID scale DYMO M10 Scale (0922:8009) is plugged in; it is read from now on.");
    dlg->OnOpenClose();
    EXPECT_EQ(dlg->portOpen, 0);
    // A single open and close: no open was tried while the scale was absent.
    EXPECT_EQ(view.hid.events,
              (std::vector<std::string>{"open /dev/hidraw5 DYMO M10 Scale (0922:8009)", "close"}));
    EXPECT_EQ(profile.GetProfileText(kProfileSection, kHidScaleEntry, ""), "0922:8009:S1");
}

// Closing during the wait must not forget the scale. With no row selected, the next open goes by
// the remembered identity, waits again and repeats the first notice word for word.
TEST_F(CVantrelDlgTest, ClosingWhileAnAbsentHidScaleIsAwaitedAndOpeningAgainAwaitsItAgain) {
    StartedAwaitingTheDymo();
    ASSERT_TRUE(view.WaitForNotices(1));
    dlg->OnOpenClose();
    EXPECT_EQ(dlg->portOpen, 0);
    dlg->OnOpenClose();
    EXPECT_FALSE(dlg->comPort.IsOpen());
    EXPECT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(dlg->readingOutput.PortName(), "DYMO M10 Scale (0922:8009)");
    EXPECT_EQ(profile.GetProfileText(kProfileSection, kHidScaleEntry, ""), "0922:8009:S1");
    ASSERT_TRUE(view.WaitForNotices(2));
    EXPECT_EQ(view.notices[1], view.notices[0]);
    {
        std::lock_guard lock(view.mutex);
        view.hidScales = {kDymo};
    }
    ASSERT_TRUE(view.WaitForNotices(3));
    EXPECT_EQ(view.notices[2],
              "The HID scale DYMO M10 Scale (0922:8009) is plugged in; it is read from now on.");
}

TEST_F(CVantrelDlgTest, AHidScalePluggedInLaterIsListedWhenTheListDropsDown) {
    lines->present = {3};
    profile.Set(kScaleComPortEntry, 2);
    Started();
    // Closes the port first, since the port list is disabled while one is open.
    dlg->OnOpenClose();
    ASSERT_EQ(view.rows.size(), 20u);
    view.hidScales = {kDymo};
    dlg->OnPortListDropDown();
    ASSERT_EQ(view.rows.size(), 21u);
    EXPECT_EQ(view.rows[20], "DYMO M10 Scale (0922:8009)");
    // Refilling the list must keep the user's choice: row 2 is still selected although a row was
    // added at the end.
    EXPECT_EQ(view.portSelection, 2);
}

// No row was selected while the scale was missing. Once it is listed, filling the list again
// selects its row, 20, by the remembered identity.
TEST_F(CVantrelDlgTest, TheChosenHidScalePluggedInAfterAnOpenIsShownChosenOnTheDropDown) {
    StartedAwaitingTheDymo();
    dlg->OnOpenClose();
    view.hidScales = {kDymo};
    dlg->OnPortListDropDown();
    ASSERT_EQ(view.rows.size(), 21u);
    EXPECT_EQ(view.portSelection, 20);
}

// Closing refills the list as well, so the scale that arrived during the wait appears in row 20
// without a drop-down, and the next open uses it.
TEST_F(CVantrelDlgTest, TheAwaitedHidScaleThatCameIsShownChosenOnClose) {
    StartedAwaitingTheDymo();
    ASSERT_TRUE(view.WaitForNotices(1));
    {
        std::lock_guard lock(view.mutex);
        view.hidScales = {kDymo};
    }
    ASSERT_TRUE(view.WaitForNotices(2));
    dlg->OnOpenClose();
    ASSERT_EQ(view.rows.size(), 21u);
    EXPECT_EQ(view.portSelection, 20);
    dlg->OnOpenClose();
    EXPECT_EQ(dlg->readingOutput.PortName(), "DYMO M10 Scale (0922:8009)");
}

// A profile with the identity but no stored name still gives a usable notice. It shows vendor and
// product and leaves out the serial number S1.
TEST_F(CVantrelDlgTest, AnAbsentHidScaleFromAnOlderProfileIsNamedByVendorAndProduct) {
    profile.SetText(kHidScaleEntry, "0922:8009:S1");
    Started();
    ASSERT_TRUE(view.WaitForNotices(1));
    EXPECT_EQ(view.notices[0].rfind("The HID scale 0922:8009 is not plugged in.", 0), 0u)
        << view.notices[0];
}

TEST_F(CVantrelDlgTest, TheProfileKeepsTheHidScaleChosenLastOrNone) {
    view.hidScales = {kDymo};
    Started();
    dlg->OnOpenClose();
    view.SelectPortListEntry(20);
    dlg->OnOpenClose();
    EXPECT_EQ(dlg->portOpen, 1);
    // The default "none" tells an entry that was never written from one stored empty, as happens
    // below once a serial port is chosen.
    EXPECT_EQ(profile.GetProfileText(kProfileSection, kHidScaleEntry, "none"), "0922:8009:S1");
    EXPECT_EQ(profile.GetProfileText(kProfileSection, kHidScaleNameEntry, "none"),
              "DYMO M10 Scale (0922:8009)");
    dlg->OnOpenClose();
    view.SelectPortListEntry(2);
    // COM3 is not present, so this open fails, yet the choice is stored all the same: the scale is
    // forgotten and row 2 remembered.
    dlg->OnOpenClose();
    EXPECT_EQ(profile.GetProfileText(kProfileSection, kHidScaleEntry, "none"), "");
    // The serial port chosen stays the one the profile names.
    EXPECT_EQ(profile.Get(kScaleComPortEntry), 2);
}

// A scale that is listed but refuses to open is a failure and not a wait, so the dialog stays
// closed. The reason follows the translated first line, as it does for a serial port.
TEST_F(CVantrelDlgTest, AHidScaleThatDoesNotOpenSaysWhyAndStaysClosed) {
    view.hidScales = {kDymo};
    view.hid.openFailure = "cannot open the HID scale /dev/hidraw5: permission denied";
    profile.SetText(kHidScaleEntry, "0922:8009:S1");
    Started();
    EXPECT_EQ(dlg->portOpen, 0);
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages.back(),
              "Open fail\ncannot open the HID scale /dev/hidraw5: permission denied");
}

}  // namespace
}  // namespace vantrel::test
