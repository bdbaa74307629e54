// "Find the scale..." in the main window's behaviour: the port closed before the search, what
// "Use it" stores and opens, and the port of before reopened after Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "FakeSerialDevice.h"
#include "MemoryProfile.h"
#include "RecordingMainView.h"
#include "RecordingNotificationArea.h"
#include "app/CVantrelDlg.h"
#include "app/HidScaleChoice.h"
#include "app/SettingsController.h"
#include "net/NetworkScale.h"
#include "tray/TrayMenu.h"

namespace vantrel::test {
namespace {

// Runs the find command against a real CVantrelDlg whose view, profile, serial ports and search
// window are fakes. SetUp opens COM3 from the profile; a test then sets the answer of
// FindScaleStub and sends kCmdFindScale. The stub is called inside that OnCommand, notes the
// targets and whether the port is open, and returns the answer, or nothing for Cancel. The dialog
// acts on it before OnCommand returns, so the tests can check the list, the profile and the port's
// log straight after.
class SettingsPlatformStub : public SettingsPlatform {
  public:
    std::optional<UserSettings> EditSettings(const UserSettings&) override { return {}; }
    HotKeyStatus RegisterHotKey(const HotKey&) override { return HotKeyStatus::Registered; }
    void UnregisterHotKey() override {}
    bool SetStartWithSession(bool, std::string&) override { return true; }
    void ShowSettingsMessage(const std::string&) override {}
    std::string SettingsText(TextId id) override { return TextIdName(id); }
};

// Answers the search window with `answer`, noting what the port was while it was shown.
class FindScaleStub : public FindScalePlatform {
  public:
    // Called by the dialog while its own OnCommand is still under way, so the commands sent from
    // here are nested in it. They go out before the port is looked at, and the answer is handed
    // back last.
    std::optional<SearchResult> FindScale(const SearchTargets& targets) override {
        ++windows;
        if (chooseAgain) {
            // Cleared before the command: if the dialog did open a second window, the nested call
            // would end there and `windows` would read 2, instead of recursing without end.
            chooseAgain = false;
            dlg->OnCommand(kCmdFindScale);  // from the tray, while the window is open
        }
        if (exitMeanwhile) dlg->OnCommand(kCmdExit);  // the window then closes as cancelled
        searched = targets.ports;
        // The parameter hides the member of the same name, hence the `this->`.
        this->targets = targets;
        portOpenWhileSearching = dlg->comPort.IsOpen();
        return answer;
    }
    CVantrelDlg* dlg = nullptr;
    std::optional<SearchResult> answer;
    std::vector<int> searched;
    SearchTargets targets;
    // Starts as true, so that a test expecting false fails when the search was not run.
    bool portOpenWhileSearching = true;
    bool chooseAgain = false;
    bool exitMeanwhile = false;
    int windows = 0;
};

class FindScaleCommandTest : public ::testing::Test {
  protected:
    // In SetUp, so that a fixture of its own can set up the profile and the view before.
    void SetUp() override {
        lines->present = {3, 5};
        view.discovered = {"Adapter (COM3)", "USB serial (COM5)"};
        // The entry holds a row counted from 0, so COM3 is 2 and COM5 is 4.
        profile.Set(kScaleComPortEntry, 2);  // COM3, at 9600 8N1
        dlg.AttachSettings(settingsPlatform);
        dlg.AttachFindScale(finder);
        finder.dlg = &dlg;
        // Comes last, since it reads the profile and opens the stored port. Tests that change line
        // settings in the profile afterwards call settings()->Load() to bring them in.
        dlg.OnInitDialog();
    }
    // Closes the port while the dialog and the fakes it refers to are still alive; the members are
    // destroyed after this body.
    ~FindScaleCommandTest() override { dlg.comPort.Close(); }

    RecordingMainView view;
    MemoryProfile profile;
    RecordingNotificationArea area;
    std::shared_ptr<FakeLines> lines = std::make_shared<FakeLines>();
    FakeSerialPlatform serial{lines};
    SettingsPlatformStub settingsPlatform;
    FindScaleStub finder;
    // Declared after everything it is given, so it is destroyed first and its references stay
    // valid until then.
    CVantrelDlg dlg{view, profile, area, serial};
};

// A result that differs from the start in port, rate and framing, so a value left over from COM3
// at 9600 8N1 shows up. What is not set here keeps the defaults of SearchResult.
SearchResult SartoriusOnCom5() {
    SearchResult found;
    found.found = true;
    found.port = 5;
    found.setting.baudRate = 2400;
    LineSettings::ParseFraming("7O1", found.setting.line);
    found.family = ReadingFamily::Sartorius16;
    found.readingLine = "+    123.45 g";
    found.onRequest = true;
    found.request = RequestPreset::Sartorius;
    found.askIntervalMs = 1200;
    return found;
}

TEST_F(FindScaleCommandTest, UseItStoresWhatWasFoundAndOpensIt) {
    // The port has to be open at the start, or finding it closed during the search would prove
    // nothing.
    ASSERT_EQ(dlg.portOpen, 1);
    finder.answer = SartoriusOnCom5();
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    EXPECT_FALSE(finder.portOpenWhileSearching);
    EXPECT_EQ(finder.searched, (std::vector<int>{3, 5}));
    EXPECT_EQ(dlg.portOpen, 1);
    EXPECT_EQ(view.portSelection, 4);
    EXPECT_EQ(view.baudSelection, 1);  // 2400
    // Checked as the last entry, so nothing was logged for the port after it was set to the new
    // rate.
    EXPECT_EQ(lines->log.back(), "baud 2400");
    EXPECT_EQ(lines->line.Text(), "7O1");
    EXPECT_EQ(profile.Get(kScaleComPortEntry), 4);
    EXPECT_EQ(profile.Get(kScaleComBaudEntry), 1);
    EXPECT_EQ(profile.Get(kLineDataBitsEntry), 7);
    EXPECT_EQ(profile.Get(kLineParityEntry), static_cast<int>(Parity::Odd));
    EXPECT_EQ(profile.Get(kAskScaleEntry), static_cast<int>(AskScale::Timer));
    EXPECT_EQ(profile.Get(kAskIntervalEntry), 1200);
    EXPECT_EQ(profile.Get(kRequestPresetEntry), static_cast<int>(RequestPreset::Sartorius));
}

struct FoundLineCase {
    const char* name;
    bool onRequest;
    AskScale storedAsk;
    AskScale asksAfter;
};

class FoundLineTest : public FindScaleCommandTest,
                      public ::testing::WithParamInterface<FoundLineCase> {};

// The search opens every port without flow control and with DTR and RTS raised: "Use it" stores
// that line, so a handshake scale that answered there is not left waiting on a line held low.
// A scale found printing by itself is no longer asked on a timer.
TEST_P(FoundLineTest, UseItStoresTheLineTheScaleWasFoundOn) {
    const FoundLineCase& c = GetParam();
    // These go into the profile after SetUp has read it, so Load has to follow before the command.
    // They are the opposite of the line expected below, so settings left alone would fail the
    // test.
    profile.Set(kLineFlowEntry, static_cast<int>(FlowControl::RtsCts));
    profile.Set(kLineRaiseDtrRtsEntry, 0);
    profile.Set(kAskScaleEntry, static_cast<int>(c.storedAsk));
    dlg.settings()->Load();
    SearchResult found = SartoriusOnCom5();
    found.onRequest = c.onRequest;
    finder.answer = found;
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    ASSERT_EQ(dlg.portOpen, 1);
    EXPECT_EQ(lines->line.flow, FlowControl::NoFlow);
    EXPECT_TRUE(lines->line.raiseDtrRts);
    EXPECT_EQ(profile.Get(kLineFlowEntry), static_cast<int>(FlowControl::NoFlow));
    EXPECT_EQ(profile.Get(kLineRaiseDtrRtsEntry), 1);
    EXPECT_EQ(profile.Get(kAskScaleEntry), static_cast<int>(c.asksAfter));
}

// A scale found by asking turns Off into Timer. One found printing by itself turns Timer into Off,
// but leaves HotKey and Off as they were.
INSTANTIATE_TEST_SUITE_P(
    Results, FoundLineTest,
    ::testing::Values(FoundLineCase{"on_request", true, AskScale::Off, AskScale::Timer},
                      FoundLineCase{"by_itself_timer", false, AskScale::Timer, AskScale::Off},
                      FoundLineCase{"by_itself_hot_key", false, AskScale::HotKey, AskScale::HotKey},
                      FoundLineCase{"by_itself_off", false, AskScale::Off, AskScale::Off}),
    [](const auto& info) { return std::string(info.param.name); });

// An adapter plugged in after the start is COM33, past the 20 rows the list was made with.
TEST_F(FindScaleCommandTest, UseItForAPortPastTheListListsItOpensItAndStoresIt) {
    // Added after OnInitDialog, so the search is given 33 only if the ports are listed anew at the
    // command.
    lines->present.insert(33);
    view.discovered.push_back("USB adapter (COM33)");
    SearchResult found = SartoriusOnCom5();
    found.port = 33;
    finder.answer = found;
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    EXPECT_EQ(finder.searched, (std::vector<int>{3, 5, 33}));
    EXPECT_EQ(dlg.portOpen, 1);
    // The streamed front() is evaluated only when the check fails, that is when there is a message
    // to show.
    EXPECT_TRUE(view.messages.empty()) << view.messages.front();
    // Looked for anywhere in the log, since setting the rate is logged after the opening.
    EXPECT_NE(std::find(lines->log.begin(), lines->log.end(), "open 33"), lines->log.end());
    EXPECT_EQ(profile.Get(kScaleComPortEntry), 32);
    EXPECT_EQ(view.portSelection, 32);
    // COM33 is row 32, so the list has to grow from 20 rows to 33, while row 2 still carries the
    // name of COM3.
    ASSERT_EQ(view.rows.size(), 33u);
    EXPECT_EQ(view.rows[2], "Adapter (COM3)");
    EXPECT_EQ(view.rows[32], "USB adapter (COM33)");
}

// A scale on the network set up (raw TCP here), and a HID scale plugged in.
class FindScaleTargetsTest : public FindScaleCommandTest {
  protected:
    void SetUp() override {
        // The address is stored before the base SetUp, because OnInitDialog runs there and has to
        // find it.
        profile.SetText(kNetworkHostEntry, "10.0.0.5");
        profile.Set(kNetworkPortEntry, 4001);
        FindScaleCommandTest::SetUp();
    }
};

TEST_F(FindScaleTargetsTest, TheSearchIsGivenTheOneAddressAndTheBaudListsRate) {
    finder.answer = std::nullopt;
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    ASSERT_TRUE(finder.targets.network.has_value());
    EXPECT_EQ(finder.targets.network->Uri(), "tcp://10.0.0.5:4001");
    EXPECT_EQ(finder.targets.networkBaudRate, 9600u);
    EXPECT_EQ(finder.targets.ports, (std::vector<int>{3, 5}));
    EXPECT_FALSE(finder.targets.hidScale.has_value());
}

TEST_F(FindScaleTargetsTest, UseItForTheScaleOnTheNetworkChoosesItsRowAndStoresTheResult) {
    SearchResult found = SartoriusOnCom5();
    // Replaces port 5 with the value that stands for the network; rate, framing and request stay
    // as found.
    found.port = kNetworkSearchPort;
    finder.answer = found;
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    // The serial ports take rows 0 to 19, so the network's row is 20.
    ASSERT_EQ(dlg.networkRow, 20);
    EXPECT_EQ(view.rows.back(), "tcp://10.0.0.5:4001");
    EXPECT_EQ(view.portSelection, 20);
    EXPECT_EQ(view.baudSelection, 1);  // 2400
    EXPECT_EQ(profile.Get(kScaleOnNetworkEntry), 1);
    // The serial port chosen before stays remembered.
    EXPECT_EQ(profile.Get(kScaleComPortEntry), 2);
    EXPECT_EQ(profile.Get(kLineParityEntry), static_cast<int>(Parity::Odd));
    EXPECT_EQ(profile.Get(kRequestPresetEntry), static_cast<int>(RequestPreset::Sartorius));
    EXPECT_EQ(profile.Get(kAskScaleEntry), static_cast<int>(AskScale::Timer));
    EXPECT_EQ(dlg.readingOutput.PortName(), "10.0.0.5:4001");
}

// Over raw TCP the rate only times the requests' answers: with none chosen it is no 0.
TEST_F(FindScaleTargetsTest, WithNoRateChosenTheSearchKeepsItsOwn) {
    // Takes away the chosen 9600, so the rate expected below cannot come from the list.
    view.SelectBaudListEntry(-1);
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    EXPECT_EQ(finder.targets.networkBaudRate, 9600u);
}

// The list made anew for the port found keeps the network's row after the serial ports.
TEST_F(FindScaleTargetsTest, UseItForASerialPortKeepsTheNetworkRow) {
    finder.answer = SartoriusOnCom5();
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    EXPECT_EQ(view.portSelection, 4);
    ASSERT_EQ(view.rows.size(), 21u);
    EXPECT_EQ(view.rows.back(), "tcp://10.0.0.5:4001");
    EXPECT_EQ(dlg.networkRow, 20);
    // The network's row stays in the list but is not the chosen scale.
    EXPECT_EQ(profile.Get(kScaleOnNetworkEntry), 0);
}

// The two ids and the last field come back in the stored text as 0922:8009:S1; the device path is
// not part of it.
const HidScaleListing kDymo = {"/dev/hidraw5", "DYMO M10 Scale (0922:8009)", 0x0922, 0x8009, "S1"};

class FindHidScaleTest : public FindScaleCommandTest {
  protected:
    void SetUp() override {
        // Plugged in before the base SetUp, so the scale is already there when OnInitDialog runs.
        view.hidScales = {kDymo};
        FindScaleCommandTest::SetUp();
    }
};

TEST_F(FindHidScaleTest, TheHidScaleIsNamedAndUseItOpensItLeavingTheLineAsItWas) {
    profile.Set(kLineParityEntry, static_cast<int>(Parity::Even));
    dlg.settings()->Load();
    // The result carries a family and a name but no port, rate or framing, so the stored Even
    // parity has to survive it.
    SearchResult found;
    found.found = true;
    found.family = ReadingFamily::Hid;
    found.hidScale = kDymo.name;
    finder.answer = found;
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    EXPECT_EQ(finder.targets.hidScale, kDymo.name);
    // With no network address set up, the HID scale takes the row right after the 20 serial ones.
    EXPECT_EQ(view.portSelection, 20);
    EXPECT_EQ(dlg.portOpen, 1);
    EXPECT_EQ(dlg.readingOutput.PortName(), kDymo.name);
    EXPECT_EQ(profile.GetProfileText(kProfileSection, kHidScaleEntry, ""), "0922:8009:S1");
    EXPECT_EQ(profile.Get(kLineParityEntry), static_cast<int>(Parity::Even));
    EXPECT_EQ(view.hid.events.back(), "open /dev/hidraw5 DYMO M10 Scale (0922:8009)");
}

TEST_F(FindScaleCommandTest, CancelReopensThePortOfBeforeAndStoresNothing) {
    // The stub's answer is empty unless a test sets it, which is what a cancelled window returns.
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    EXPECT_FALSE(finder.portOpenWhileSearching);
    EXPECT_EQ(dlg.portOpen, 1);
    EXPECT_EQ(view.portSelection, 2);
    EXPECT_EQ(lines->log.back(), "baud 9600");
    EXPECT_EQ(lines->line.Text(), "8N1");
    // A used result such as SartoriusOnCom5 would have left Timer here.
    EXPECT_EQ(profile.Get(kAskScaleEntry), -999);
}

TEST_F(FindScaleCommandTest, ExitWhileTheWindowIsOpenOpensNothingOnTheWayOut) {
    // First cancelled, then with a result: neither may open a port once exit was chosen. The
    // second round runs on the same dialog, whose port the first has already closed.
    for (const bool useIt : {false, true}) {
        finder.exitMeanwhile = true;
        if (useIt) finder.answer = SartoriusOnCom5();
        EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
        EXPECT_EQ(dlg.portOpen, 0) << useIt;
        EXPECT_FALSE(dlg.comPort.IsOpen()) << useIt;
    }
    // Covers both rounds: COM3 was closed, and nothing was logged after it.
    EXPECT_EQ(lines->log.back(), "close 3");
    EXPECT_EQ(profile.Get(kAskScaleEntry), -999);
}

TEST_F(FindScaleCommandTest, CancelLeavesAClosedPortClosed) {
    // Toggles the port: SetUp left it open, so this closes it.
    dlg.OnOpenClose();
    ASSERT_EQ(dlg.portOpen, 0);
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    EXPECT_EQ(dlg.portOpen, 0);
    EXPECT_FALSE(dlg.comPort.IsOpen());
}

TEST_F(FindScaleCommandTest, TheItemChosenAgainWhileTheWindowIsOpenOpensNoSecondOne) {
    finder.chooseAgain = true;
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));
    // The nested command came back without calling the stub, so one window was counted.
    EXPECT_EQ(finder.windows, 1);
    EXPECT_EQ(dlg.portOpen, 1);
    EXPECT_TRUE(dlg.OnCommand(kCmdFindScale));  // and once closed, it opens again
    EXPECT_EQ(finder.windows, 2);
}

TEST_F(FindScaleCommandTest, TheItemFollowsTheExistingOnesInBothMenus) {
    EXPECT_EQ(TrayMenuPosition(kCmdFindScale), TrayMenuPosition(kCmdSettings) + 1);
    // Exit has to stay the last item, with the find item somewhere before it.
    EXPECT_EQ(TrayMenuPosition(kCmdExit), kTrayMenu.size() - 1);
    ASSERT_FALSE(view.windowCalls.empty());
    // Looked for anywhere among the calls, so the order of other calls to the window does not
    // matter.
    EXPECT_NE(std::find(view.windowCalls.begin(), view.windowCalls.end(),
                        "item 576 " + std::string(Text(UiLanguage::English, TextId::FindItem))),
              view.windowCalls.end());
}

}  // namespace
}  // namespace vantrel::test
