// The main window with a scale on the network: its row in the port list, the profile that
// remembers the choice, the opening, its notices, and the settings window that sets it up.
#include <gtest/gtest.h>

#include "FakeByteStream.h"
#include "FakeSerialDevice.h"
#include "MemoryProfile.h"
#include "RecordingMainView.h"
#include "RecordingNotificationArea.h"
#include "RecordingSettingsPlatform.h"
#include "app/CVantrelDlg.h"

namespace vantrel::test {
namespace {

using Calls = std::vector<std::string>;

// Serial devices in memory, and streams to the device server in memory.
class NetworkedPlatform : public FakeSerialPlatform {
  public:
    NetworkedPlatform(std::shared_ptr<FakeLines> lines, std::shared_ptr<FakeServer> server)
        : FakeSerialPlatform(std::move(lines)), server_(std::move(server)) {}
    // Each connection gets a new stream, but all of them share one server, so its count of tries
    // and its queued refusals carry over from one connection to the next.
    std::unique_ptr<ByteStream> MakeStream() override {
        return std::make_unique<FakeByteStream>(server_);
    }

  private:
    std::shared_ptr<FakeServer> server_;
};

class NetworkScaleDlgTest : public ::testing::Test {
  protected:
    NetworkScaleDlgTest() {
        lines->present = {3};
        // The stored choice is a row counted from zero, so 2 is COM3, the one port present.
        profile.Set(kScaleComPortEntry, 2);
        profile.SetText(kNetworkHostEntry, "10.0.0.5");
        profile.Set(kNetworkPortEntry, 4001);
    }
    // Made late, so that a test can first change the profile, the window's language or the
    // server's refusals. The opening at start happens within this call.
    CVantrelDlg& Started() {
        dlg.emplace(view, profile, area, serial);
        dlg->AttachSettings(settings);
        dlg->OnInitDialog();
        return *dlg;
    }

    RecordingMainView view;
    MemoryProfile profile;
    RecordingNotificationArea area;
    std::shared_ptr<FakeLines> lines = std::make_shared<FakeLines>();
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    // Built from lines and server, so it must be declared after both.
    NetworkedPlatform serial{lines, server};
    RecordingSettingsPlatform settings;
    std::optional<CVantrelDlg> dlg;
};

TEST_F(NetworkScaleDlgTest, TheScaleOnTheNetworkIsTheLastRowAndTheSerialPortStaysChosen) {
    Started();
    // Twenty serial rows, 0 to 19, come first, which puts the network scale at row 20.
    ASSERT_EQ(view.rows.size(), 21u);
    EXPECT_EQ(view.rows.back(), "tcp://10.0.0.5:4001");
    EXPECT_EQ(dlg->networkRow, 20);
    EXPECT_EQ(view.portSelection, 2);
    EXPECT_EQ(lines->log, (Calls{"open 3", "baud 9600"}));
    // Listing the network scale must not connect to it while a serial port is the one chosen.
    EXPECT_EQ(server->attempts, 0);
    EXPECT_EQ(profile.values.at(std::string(kProfileSection) + "/" + kScaleOnNetworkEntry), 0);
}

TEST_F(NetworkScaleDlgTest, ChosenLastTimeItOpensAtStartAndTellsOfALostConnection) {
    profile.Set(kScaleOnNetworkEntry, 1);
    // This entry changes the scheme shown in the row from tcp to rfc2217; the host and port stay
    // the same.
    profile.Set(kNetworkComPortControlEntry, 1);
    Started();
    EXPECT_EQ(view.rows.back(), "rfc2217://10.0.0.5:4001");
    EXPECT_EQ(view.portSelection, 20);
    EXPECT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(server->lastHost, "10.0.0.5:4001");
    EXPECT_TRUE(lines->log.empty());
    // The serial port chosen before stays remembered for when the user goes back to it.
    EXPECT_EQ(profile.values.at(std::string(kProfileSection) + "/" + kScaleComPortEntry), 2);
    server->Drop(104);
    // The notices come from the reader thread, so the test waits for both, the loss and the new
    // connection, before it reads them.
    ASSERT_TRUE(view.WaitForNotices(2));
    EXPECT_EQ(view.notices.front(),
              "Connection to 10.0.0.5:4001 lost: error 104; connecting again");
    EXPECT_EQ(view.notices.back(), "Connected again to 10.0.0.5:4001");
    // A lost connection is told as a notice, not as a reader error, and the port still counts as
    // open.
    EXPECT_TRUE(view.readerErrors.empty());
    EXPECT_EQ(dlg->portOpen, 1);
}

// The reader thread's notices reach the window in the language the window speaks.
TEST_F(NetworkScaleDlgTest, WithAChineseWindowTheNoticesAreInChinese) {
    view.language = UiLanguage::Simplified;
    profile.Set(kScaleOnNetworkEntry, 1);
    Started();
    ASSERT_EQ(dlg->portOpen, 1);
    server->Drop(0);
    ASSERT_TRUE(view.WaitForNotices(2));
    EXPECT_EQ(view.notices.front(), "与 10.0.0.5:4001 的连接已断开：对方关闭了连接；正在重新连接");
    EXPECT_EQ(view.notices.back(), "已重新连接到 10.0.0.5:4001");
    // The first press closes the open connection. The second opens it again and meets the refusal
    // queued in between.
    dlg->OnOpenClose();
    server->refusals = {"Connection refused"};
    dlg->OnOpenClose();
    EXPECT_EQ(view.messages.back(),
              Text(UiLanguage::Simplified, TextId::OpenFailed) +
                  std::string("\n连接 10.0.0.5:4001 失败：Connection refused"));
}

TEST_F(NetworkScaleDlgTest, AnAddressThatDoesNotAnswerIsSaidAsForAPort) {
    profile.Set(kScaleOnNetworkEntry, 1);
    // Queued before Started, because the dialog already tries to connect while it initializes.
    server->refusals = {"Connection refused"};
    Started();
    EXPECT_EQ(dlg->portOpen, 0);
    EXPECT_EQ(view.messages,
              Calls{Text(UiLanguage::English, TextId::OpenFailed) +
                    std::string("\nConnecting to 10.0.0.5:4001: Connection refused")});
}

TEST_F(NetworkScaleDlgTest, TheSettingsWindowSetsItUpAndAChangedAddressReopensIt) {
    // Takes away the stored host. The port number alone gives no row, so the list keeps its twenty
    // serial rows.
    profile.texts.clear();
    Started();
    EXPECT_EQ(view.rows.size(), 20u);
    EXPECT_EQ(dlg->networkRow, -1);
    UserSettings edited = settings.answer.value_or(UserSettings{});
    edited.network.host = "scale-7.plant.example";
    edited.network.port = 10001;
    // The answer is what the settings window hands back when OnSettings shows it.
    settings.answer = edited;
    dlg->OnSettings();
    EXPECT_EQ(view.windowCalls.back(), "replace rows 21");
    EXPECT_EQ(view.rows.back(), "tcp://scale-7.plant.example:10001");
    EXPECT_EQ(view.portSelection, 2);  // the open serial port is left alone
    EXPECT_EQ(dlg->portOpen, 1);
    EXPECT_EQ(server->attempts, 0);

    // Closes the serial port, so that the network row can be chosen and opened by the second
    // press.
    dlg->OnOpenClose();
    view.SelectPortListEntry(20);
    dlg->OnOpenClose();
    EXPECT_EQ(server->lastHost, "scale-7.plant.example:10001");
    // Only the port number changes, and the connection is open. OnSettings must connect to the new
    // address by itself, without another press.
    edited.network.port = 10002;
    settings.answer = edited;
    dlg->OnSettings();
    EXPECT_EQ(view.portSelection, 20);
    EXPECT_EQ(server->lastHost, "scale-7.plant.example:10002");
    EXPECT_EQ(dlg->portOpen, 1);

    // No host: the row goes, and the connection with it.
    edited.network.host.clear();
    // The row being removed is the one in use, so both the dialog's own flag and the port
    // underneath must end up closed.
    settings.answer = edited;
    dlg->OnSettings();
    EXPECT_EQ(view.rows.size(), 20u);
    EXPECT_EQ(dlg->portOpen, 0);
    EXPECT_FALSE(dlg->comPort.IsOpen());
}

}  // namespace
}  // namespace vantrel::test
