// Zero, tare and print from the tray menu: greyed until they can go out, then written once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowWorld.h"
#include "RecordingKeys.h"
#include "keys/TypeReceivedData.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Runs the real dialog against recorded windows, ports and keys, and checks when the tray menu
// offers zero, tare and print and what choosing them writes. A test calls Start, which opens the
// configured scale, feeds readings through Receive, reads the gray states through Grays and sends
// commands through OnCommand. Serial writes are collected in lines and HID writes in view.hid. The
// key sink must be installed before the dialog exists and removed after it is gone.
class ScaleCommandMenuTest : public ::testing::Test, public MainWindowWorld {
  protected:
    // The way of a reading tells the window of the family, as the program's own does.
    ScaleCommandMenuTest() { InstallKeySink(keys); }
    // The dialog belongs to a base class and would outlive keys, a member of this class. Resetting
    // it here and then uninstalling the sink makes sure that nothing sends to keys once it is
    // destroyed.
    ~ScaleCommandMenuTest() override {
        dlg.reset();
        (void)UninstallKeySink(std::chrono::seconds(10));
    }

    // Port and profile are prepared first because OnInitDialog opens the scale they name.
    void Start(bool portPresent) {
        if (portPresent) lines->present = {3};
        // The entry counts from zero: 2 stands for COM3, the port added to present above.
        profile.Set(kScaleComPortEntry, 2);
        dlg.emplace(view, profile, area, serial);
        dlg->OnInitDialog();
    }
    // What the reader hands on for a chunk the scale sent.
    void Receive(const std::string& bytes) {
        // Calls the installed handler directly on the test's thread, so the reading has been
        // handed over when this returns and no waiting is needed.
        dlg->comPort.onData.load()(dlg->comPort.owner.load(),
                                   reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   static_cast<std::uint32_t>(bytes.size()));
    }
    // The gray states of zero, tare and print in the menu the icon opens now.
    std::vector<std::int32_t> Grays() {
        // A right click on the icon makes the dialog build the menu afresh, so the states are
        // those of this moment and not of an earlier menu.
        dlg->trayIcon.OnIconNotify(kTrayIconId, kMouseRightButtonUp);
        const TrayMenuState& menu = area.shownMenus.back();
        return {menu.grayStates[TrayMenuPosition(kCmdZero)],
                menu.grayStates[TrayMenuPosition(kCmdTare)],
                menu.grayStates[TrayMenuPosition(kCmdPrint)]};
    }
    // On a timeout it returns what has been written so far, so the failing comparison shows which
    // command is lacking.
    std::vector<std::string> WaitForWrites(std::size_t n) {
        std::unique_lock lock(lines->mutex);
        lines->changed.wait_for(lock, 10s, [&] { return lines->written.size() >= n; });
        return lines->written;
    }

    RecordingKeys keys;
    static constexpr std::int32_t kG = kMenuGrayed;
};

TEST_F(ScaleCommandMenuTest, TheItemsFollowOpenLogFolderAndExitStaysLast) {
    EXPECT_EQ(TrayMenuPosition(kCmdZero), TrayMenuPosition(kCmdOpenLogFolder) + 1);
    EXPECT_EQ(TrayMenuPosition(kCmdTare), TrayMenuPosition(kCmdZero) + 1);
    EXPECT_EQ(TrayMenuPosition(kCmdPrint), TrayMenuPosition(kCmdTare) + 1);
    // Checked against the size of the table, so items added later must go in before Exit.
    EXPECT_EQ(TrayMenuPosition(kCmdExit), kTrayMenu.size() - 1);
}

TEST_F(ScaleCommandMenuTest, GreyedWhileThePortIsClosed) {
    Start(false);
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{kG, kG, kG}));
    // The command counts as handled although the item is grayed, but nothing may reach the port.
    EXPECT_TRUE(dlg->OnCommand(kCmdZero));
    std::lock_guard lock(lines->mutex);
    EXPECT_TRUE(lines->written.empty());
}

TEST_F(ScaleCommandMenuTest, GreyedUntilAReadingNamesTheFamilyThenSentOnce) {
    Start(true);
    ASSERT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{kG, kG, kG}));
    // Received bytes alone are not enough: a line that is no reading names no family, so the items
    // stay gray.
    Receive("hello\r\n");
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{kG, kG, kG}));
    Receive("S S     12.345 g\r\n");
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{0, 0, 0}));
    // Only the check and gray states of their own items change.
    EXPECT_EQ(area.shownMenus.back().grayStates[TrayMenuPosition(kCmdExit)], 0);

    // Three commands in a row must come out in this order, once each, in the bytes of the family
    // the reading named.
    dlg->OnCommand(kCmdZero);
    dlg->OnCommand(kCmdTare);
    dlg->OnCommand(kCmdPrint);
    EXPECT_EQ(WaitForWrites(3), (std::vector<std::string>{"ZI\r\n", "TI\r\n", "SI\r\n"}));
}

// This reading does name a family, but one without command bytes, so gray here means there is
// nothing to send.
TEST_F(ScaleCommandMenuTest, AFamilyWithoutTheCommandsKeepsThemGreyed) {
    Start(true);
    Receive("+   123.45 g  \r\n");  // Sartorius
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{kG, kG, kG}));
    dlg->OnCommand(kCmdTare);
    dlg->comPort.Close();
    std::lock_guard lock(lines->mutex);
    EXPECT_TRUE(lines->written.empty());
}

TEST_F(ScaleCommandMenuTest, ReopeningForgetsTheFamily) {
    Start(true);
    Receive("ST,+00123.45  g\r\n");
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{0, 0, 0}));
    // The first call closes the port and the second opens it again. Another scale may be connected
    // by then, so the old family must not decide the bytes.
    dlg->OnOpenClose();
    dlg->OnOpenClose();
    ASSERT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{kG, kG, kG}));
}

TEST_F(ScaleCommandMenuTest, AFailedWriteIsReportedWithThePortAndTheSystemText) {
    Start(true);
    Receive("ST,+00123.45  g\r\n");
    // Set after opening and after the reading, so that the write itself is the step that fails.
    lines->failWrites = true;
    dlg->OnCommand(kCmdZero);
    ASSERT_TRUE(view.WaitForReaderError());
    // rfind from position 0 checks the start of the text alone; the system's own wording after the
    // colon differs between platforms.
    EXPECT_EQ(view.readerErrors.at(0).rfind("Writing COM3: ", 0), 0u) << view.readerErrors.at(0);
}

TEST_F(ScaleCommandMenuTest, AHidScaleTakesZeroAsItsOutputReportAndNeitherTareNorPrint) {
    view.hidScales = {{"/dev/hidraw5", "DYMO M10 Scale (0922:8009)", 0x0922, 0x8009, "S1"}};
    // Vendor, product and serial number in one entry. It is opened although no serial port is
    // present.
    profile.SetText(kHidScaleEntry, "0922:8009:S1");
    Start(false);
    ASSERT_EQ(dlg->portOpen, 1);
    // Zero is available without any reading, since the device itself and not a family decides it
    // here.
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{0, kG, kG}));
    // Tare and print go first and zero is repeated after closing, so the exact event list proves
    // that none of these three wrote anything.
    dlg->OnCommand(kCmdTare);
    dlg->OnCommand(kCmdPrint);
    dlg->OnCommand(kCmdZero);
    dlg->OnOpenClose();
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{kG, kG, kG}));
    dlg->OnCommand(kCmdZero);
    EXPECT_EQ(view.hid.events,
              (std::vector<std::string>{"open /dev/hidraw5 DYMO M10 Scale (0922:8009)",
                                        "write 02 02", "close"}));
}

TEST_F(ScaleCommandMenuTest, ZeroIsGreyedWhileTheHidScaleIsNotPluggedIn) {
    profile.SetText(kHidScaleEntry, "0922:8009:S1");
    Start(false);
    // The scale counts as open while it is still being waited for, so portOpen alone must not
    // enable zero.
    ASSERT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{kG, kG, kG}));
    {
        std::lock_guard lock(view.mutex);
        view.hidScales = {{"/dev/hidraw5", "DYMO M10 Scale (0922:8009)", 0x0922, 0x8009, "S1"}};
    }
    // The second notice tells that the device was found; asking for the menu earlier would race
    // with the thread that looks for it.
    ASSERT_TRUE(view.WaitForNotices(2));  // not plugged in, then plugged in
    EXPECT_EQ(Grays(), (std::vector<std::int32_t>{0, kG, kG}));
}

}  // namespace
}  // namespace vantrel::test
