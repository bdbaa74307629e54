// The settings window's behaviour against a recording platform and a port on fake lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "FakeReadingPlatform.h"
#include "FakeSerialDevice.h"
#include "MemoryProfile.h"
#include "RecordingSettingsPlatform.h"
#include "app/SettingsController.h"
#include "keys/KeystrokeOwner.h"
#include "readings/ScaleReading.h"
#include "serial/CComPort.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Puts a real port, keystroke owner and settings controller on top of fakes for the profile, the
// serial lines and the desktop. A test sets platform.answer to what the user chooses in the window
// and calls OnSettings; the effects then show in the profile, in the owner, on the fake lines and
// in the platform's log and messages.
class SettingsControllerTest : public ::testing::Test {
  protected:
    SettingsControllerTest()
        : lines(std::make_shared<FakeLines>()),
          serial(lines),
          port(serial),
          controller(profile, port, owner, platform) {
        // Port 4 is the one that exists on the fake system, so the tests open that number.
        lines->present = {4};
    }
    // Closes the port while the members are still alive; they are destroyed only after this body.
    // Some tests have closed it already, so a second Close has to be harmless.
    ~SettingsControllerTest() override { port.Close(); }

    // Waits until at least n writes were made since the test began, for 10 s at the longest. On a
    // timeout it returns what there is, so the caller must check the result and not count on n
    // entries. The copy is made under the lock.
    std::vector<std::string> WaitForWrites(std::size_t n) {
        std::unique_lock lock(lines->mutex);
        lines->changed.wait_for(lock, 10s, [&] { return lines->written.size() >= n; });
        return lines->written;
    }

    // The order of declaration matters: members are built from top to bottom and destroyed the
    // other way. The controller refers to the profile, port, owner and platform, so it comes last
    // and goes first.
    MemoryProfile profile;
    std::shared_ptr<FakeLines> lines;
    FakeSerialPlatform serial;
    CComPort port;
    KeystrokeOwner owner;
    RecordingSettingsPlatform platform;
    SettingsController controller;
};

TEST_F(SettingsControllerTest, LoadAppliesTheProfileBeforeThePortOpens) {
    // Choices are kept in the profile as numbers: 2 stands for Tab here, 1 for Enter.
    profile.Set(kAfterReadingEntry, 2);
    profile.Set(kStableOnlyEntry, 1);
    profile.Set(kTypeAtLineEndEntry, 1);
    profile.Set(kAskScaleEntry, 1);
    profile.Set(kAskIntervalEntry, 100);
    profile.Set(kRequestPresetEntry, 1);
    controller.Load();
    EXPECT_EQ(owner.keyAfterReading.load(), KeyAfterTab);
    EXPECT_TRUE(owner.stableOnly.load());
    ASSERT_EQ(port.Open(4, 9600), 1);
    // The choice to type at the line end reaches the device through the port, as chunks that end
    // with a line.
    EXPECT_TRUE(lines->chunkAtLineEnd);
    // Two writes and not one, to show that the asking goes on at its interval after the opening.
    const auto written = WaitForWrites(2);
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], "SI\r\n");
    EXPECT_TRUE(platform.log.empty());  // no hot key, no session entry touched
}

TEST_F(SettingsControllerTest, TheProfilesLineReachesTheDeviceAtTheNextOpening) {
    profile.Set(kLineDataBitsEntry, 7);
    profile.Set(kLineParityEntry, 2);
    profile.Set(kLineFlowEntry, 1);
    profile.Set(kLineRaiseDtrRtsEntry, 1);
    controller.Load();
    ASSERT_EQ(port.Open(4, 1200), 1);
    // The profile has no entry for stop bits, so they stay at 1 while the entries given replace
    // their defaults.
    EXPECT_EQ(lines->line, (LineSettings{7, Parity::Odd, 1, FlowControl::RtsCts, true}));

    // A fresh UserSettings apart from the stop bits, so the 7 bits, odd parity, flow control and
    // raised lines from the profile must all go back to their defaults.
    UserSettings s;
    s.line.stopBits = 2;
    platform.answer = s;
    controller.OnSettings();
    // The settings changed while the port was open. It is closed and opened again because a new
    // line applies from the next opening.
    port.Close();
    ASSERT_EQ(port.Open(4, 1200), 1);
    EXPECT_EQ(lines->line, (LineSettings{8, Parity::NoParity, 2, FlowControl::NoFlow, false}));
}

TEST_F(SettingsControllerTest, AnEmptyProfileChangesNothing) {
    controller.Load();
    EXPECT_EQ(owner.keyAfterReading.load(), KeyAfterNothing);
    EXPECT_FALSE(owner.stableOnly.load());
    ASSERT_EQ(port.Open(4, 9600), 1);
    EXPECT_EQ(lines->line, LineSettings{});
    // With asking off, neither a direct request nor the hot key may send a byte, even on an open
    // port.
    port.AskNow();
    controller.OnHotKey();
    port.Close();
    EXPECT_FALSE(lines->chunkAtLineEnd);
    EXPECT_TRUE(lines->written.empty());
    // Loading must not write defaults back into the profile.
    EXPECT_TRUE(profile.writes.empty());
}

// platform.answer is left unset, which stands for a window closed with Cancel.
TEST_F(SettingsControllerTest, CancelStoresNothing) {
    controller.Load();
    controller.OnSettings();
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0], UserSettings{});
    EXPECT_TRUE(profile.writes.empty());
}

TEST_F(SettingsControllerTest, TheHotKeyAsksTheScaleWhileItIsChosen) {
    int asks = 0;
    // Counts the requests passed on beside the serial port, so the test can tell the two ways
    // apart.
    controller.SetAskSender([&] { ++asks; });
    controller.Load();
    UserSettings s;
    s.ask = AskScale::HotKey;
    s.requestPreset = RequestPreset::Sartorius;
    platform.answer = s;
    controller.OnSettings();
    EXPECT_EQ(platform.log, (std::vector<std::string>{"register Ctrl+Shift+F9"}));
    // What was stored reads back equal to what was chosen, so no field is lost on the way.
    EXPECT_EQ(LoadUserSettings(profile), s);
    ASSERT_EQ(port.Open(4, 9600), 1);
    controller.OnHotKey();
    // The Sartorius request: ESC, P and the line end.
    EXPECT_EQ(WaitForWrites(1), (std::vector<std::string>{"\x1BP\r\n"}));
    EXPECT_EQ(asks, 1);  // a HID scale is asked too

    platform.answer = UserSettings{};  // asking off again
    controller.OnSettings();
    EXPECT_EQ(platform.log.back(), "unregister");
    // A key press may still arrive after the key was released; it must then do nothing, as the
    // unchanged counts below show.
    controller.OnHotKey();
    port.Close();
    EXPECT_EQ(lines->written.size(), 1u);
    EXPECT_EQ(asks, 1);
}

TEST_F(SettingsControllerTest, AHotKeyThatCannotBeHadIsSaidWithItsName) {
    controller.Load();
    UserSettings s;
    s.ask = AskScale::HotKey;
    platform.answer = s;
    platform.hotKeyStatus = HotKeyStatus::Taken;
    controller.OnSettings();
    // The same settings are confirmed again. The key was refused the first time, so it is asked
    // for once more, and the new refusal gets its own message.
    platform.hotKeyStatus = HotKeyStatus::Unavailable;
    controller.OnSettings();
    EXPECT_EQ(platform.messages,
              (std::vector<std::string>{"SettingsHotKeyTaken (Ctrl+Shift+F9)",
                                        "SettingsHotKeyMissing (Ctrl+Shift+F9)"}));
    // Nothing held, nothing to release.
    EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(), "unregister"), 0);
}

// A desktop that answers later: only a refusal of what the settings window asked for is said,
// once; the registration is released like a held one.
TEST_F(SettingsControllerTest, ALateAnswerIsSaidOnlyForTheSettingsWindowsRefusedKey) {
    // Stored before Load, so the key is asked for at the start, without the window.
    UserSettings s;
    s.ask = AskScale::HotKey;
    ASSERT_TRUE(SaveUserSettings(profile, s));
    platform.hotKeyStatus = HotKeyStatus::Pending;
    controller.Load();
    controller.OnHotKeyAnswer(HotKeyStatus::Unavailable);  // at start: no message box
    EXPECT_TRUE(platform.messages.empty());

    platform.answer = s;
    controller.OnSettings();
    // An unanswered registration counts as held: confirming the same settings releases it and asks
    // anew, so that the answer to come belongs to the window.
    EXPECT_EQ(platform.log, (std::vector<std::string>{"register Ctrl+Shift+F9", "unregister",
                                                      "register Ctrl+Shift+F9"}));
    controller.OnHotKeyAnswer(HotKeyStatus::Taken);
    controller.OnHotKeyAnswer(HotKeyStatus::Taken);  // said once
    controller.OnSettings();
    // A key that was granted needs no message, so the count stays at one.
    controller.OnHotKeyAnswer(HotKeyStatus::Registered);
    EXPECT_EQ(platform.messages, (std::vector<std::string>{"SettingsHotKeyTaken (Ctrl+Shift+F9)"}));

    platform.answer = UserSettings{};  // asking off: an answer still on its way says nothing
    controller.OnSettings();
    controller.OnHotKeyAnswer(HotKeyStatus::Unavailable);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.log.back(), "unregister");
}

TEST_F(SettingsControllerTest, StartWithSessionChangesTheEntryOnlyWhenChanged) {
    controller.Load();
    UserSettings s;
    s.startWithSession = true;
    platform.answer = s;
    controller.OnSettings();
    controller.OnSettings();  // the same again: the entry is left alone
    s.startWithSession = false;
    platform.answer = s;
    controller.OnSettings();
    // Three passes through the window make two changes: the repeated choice in between leaves no
    // trace in the log.
    EXPECT_EQ(platform.log, (std::vector<std::string>{"session on", "session off"}));
    EXPECT_EQ(profile.Get(kStartWithSessionEntry), 0);
}

// One choice failing must not take the others with it: Enter after a reading is stored, while the
// session entry stays at 0 both in the profile and in the controller's own settings. The message
// carries the system's reason on a second line.
TEST_F(SettingsControllerTest, AFailedSessionEntryIsSaidAndNotStoredAsDone) {
    controller.Load();
    UserSettings s;
    s.startWithSession = true;
    s.afterReading = AfterReading::Enter;
    platform.answer = s;
    platform.sessionWorks = false;
    controller.OnSettings();
    EXPECT_EQ(platform.messages,
              (std::vector<std::string>{"SettingsAutostartFailed\nPermission denied"}));
    EXPECT_EQ(profile.Get(kStartWithSessionEntry), 0);
    EXPECT_EQ(profile.Get(kAfterReadingEntry), 1);  // the rest is kept
    EXPECT_FALSE(controller.settings().startWithSession);
}

// No decimal mark is stored, so the desktop's is used. The template has three parts: the value, a
// tab and the unit.
TEST_F(SettingsControllerTest, TheReadingsChoicesReachTheTypingPathWithTheDesktopsMark) {
    platform.readings.desktopMark = ",";
    profile.Set(kTypeWhatEntry, 1);
    profile.SetText(kReadingTemplateEntry, "{value}{tab}{unit}");
    profile.Set(kUnparsedLinesEntry, 1);
    controller.Load();
    // Get hands out the output in force at that moment. A change in the window puts a new one in
    // its place, so the tests call Get again after OnSettings.
    auto output = owner.readingOutput.Get();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->typeWhat, TypeWhat::Reading);
    EXPECT_EQ(output->readingTemplate.parts().size(), 3u);
    EXPECT_EQ(output->form.decimalMark(), ",");
    EXPECT_EQ(output->unparsed, UnparsedLines::LeftOut);
    // Without a log folder there is no log, and users of the output have to allow for null.
    EXPECT_EQ(output->log, nullptr);

    UserSettings edited = controller.settings();
    edited.decimalMark = DecimalMarkChoice::Point;
    edited.logFolder = "/logs";
    platform.answer = edited;
    controller.OnSettings();
    output = owner.readingOutput.Get();
    EXPECT_EQ(output->form.decimalMark(), ".");
    ASSERT_NE(output->log, nullptr);
    EXPECT_EQ(output->log->folder(), "/logs");
    // The same folder and form keep the log that is open.
    const ReadingLog* log = output->log.get();
    edited.readingTemplate = "{value}";
    platform.answer = edited;
    controller.OnSettings();
    // output still holds the earlier log, so that log is alive and a new one could not have the
    // same address. Equal pointers therefore mean the same log.
    EXPECT_EQ(owner.readingOutput.Get()->log.get(), log);
}

// A settings change while the disk is slow: the reader, which often lets go of the old log
// last, goes on at once, and every row still reaches the file in order.
TEST_F(SettingsControllerTest, ReplacingTheLogNeverHoldsTheReaderForTheDisk) {
    // The line must be one that ParseScaleReading can read, since its result is used without a
    // check.
    auto entry = [this](const std::string& line) {
        return LogEntry{platform.readings.now, "COM3", *ParseScaleReading(line), "", line};
    };
    // The bytes are the UTF-8 form of the Arabic decimal separator. Both logs then separate their
    // columns with a comma, so one header suits the rows of both.
    platform.readings.desktopMark = "\xD9\xAB";  // a mark of its own, so the separator stays ','
    controller.Load();
    UserSettings edited = controller.settings();
    edited.decimalMark = DecimalMarkChoice::Point;
    edited.logFolder = "/logs";
    platform.answer = edited;
    controller.OnSettings();
    // What the reader holds while it types a chunk.
    std::shared_ptr<const ReadingOutput> chunkOutput = owner.readingOutput.Get();
    platform.readings.HoldWrites();
    for (const char* line : {"ST,+00001.00  g\r\n", "ST,+00002.00  g\r\n", "ST,+00003.00  g\r\n"})
        chunkOutput->log->Add(entry(line));
    // Goes on once a write is really stuck, so the change of settings below meets a busy disk and
    // not an idle one.
    platform.readings.WaitForHeldWrite();
    // Another decimal mark means another form, so a second log takes over in the same folder while
    // the first still has rows to write.
    edited.decimalMark = DecimalMarkChoice::Desktop;
    platform.answer = edited;
    controller.OnSettings();
    const std::shared_ptr<ReadingLog> next = owner.readingOutput.Get()->log;
    ASSERT_NE(next.get(), chunkOutput->log.get());
    // The end of the chunk: the reader lets go of the old log while the disk still holds a row.
    std::future<void> chunkEnd = std::async(std::launch::async, [&] { chunkOutput.reset(); });
    // The reset runs on a thread of its own, so if it waits for the disk the test sees a timeout
    // instead of hanging.
    const bool wentOn = chunkEnd.wait_for(10s) == std::future_status::ready;
    // Must come before the wait below: if the reset is stuck behind the disk, it can end only now.
    platform.readings.ReleaseWrites();
    chunkEnd.wait();
    EXPECT_TRUE(wentOn) << "the reader waited for the disk";
    next->Add(entry("ST,+00004.00  g\r\n"));
    // Rows are written in the background, so the file is read after the new log has finished.
    next->WaitUntilWritten();
    const std::string text = platform.readings.FileText("/logs/vantrel-2026-12-16.csv");
    std::size_t at = LogHeader(',').size();
    EXPECT_EQ(text.rfind(LogHeader(','), 0), 0u) << text;
    // The fourth value has the desktop's mark. Its literal is split because "\xAB" followed
    // directly by "00" would be read as one longer hex escape.
    for (const char* value : {",1.00,", ",2.00,", ",3.00,",
                              ",4\xD9\xAB"
                              "00,"}) {
        // Each search begins where the last value was found, so a row written too early is
        // reported as missing.
        at = text.find(value, at);
        ASSERT_NE(at, std::string::npos) << value << " missing or out of order in\n" << text;
    }
}

TEST_F(SettingsControllerTest, OpenTheLogFolderSaysWhyWhenItCannot) {
    controller.Load();
    controller.OnOpenLogFolder();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"LogFolderNone"});
    UserSettings edited = controller.settings();
    edited.logFolder = "/logs";
    platform.answer = edited;
    controller.OnSettings();
    controller.OnOpenLogFolder();
    EXPECT_EQ(platform.log.back(), "open /logs");
    // Still the one message from before: opening the folder with success says nothing.
    EXPECT_EQ(platform.messages.size(), 1u);
    platform.folderOpens = false;
    controller.OnOpenLogFolder();
    EXPECT_EQ(platform.messages.back(), "LogFolderNotOpened\nno file manager");
}

// The format acts through the free function ParseScaleReading, not through the controller, so it
// is shared beyond this fixture. Clearing it at the end is part of what is tested and also keeps
// it out of the tests that follow.
TEST_F(SettingsControllerTest, TheOwnFormatChosenReadsTheLinesAndIsGoneWhenCleared) {
    controller.Load();
    EXPECT_FALSE(ParseScaleReading("W: 12.5 kg ST\r\n").has_value());
    UserSettings edited = controller.settings();
    edited.ownFormat = "W:{value} {unit} {status:ST=stable,MO=moving}";
    platform.answer = edited;
    controller.OnSettings();
    const auto reading = ParseScaleReading("W: 12.5 kg ST\r\n");
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->family, ReadingFamily::Own);
    // The format maps ST to stable, and the line ends with ST.
    EXPECT_TRUE(reading->IsStable());
    EXPECT_EQ(profile.texts[std::string(kProfileSection) + "/" + kOwnFormatEntry],
              edited.ownFormat);
    edited.ownFormat.clear();
    platform.answer = edited;
    controller.OnSettings();
    EXPECT_FALSE(ParseScaleReading("W: 12.5 kg ST\r\n").has_value());
}

}  // namespace
}  // namespace vantrel::test

namespace vantrel::test {
namespace {

HotKey Key(std::uint32_t modifiers, std::uint8_t key) {
    HotKey k;
    k.modifiers = modifiers;
    k.key = key;
    return k;
}

TEST_F(SettingsControllerTest, ZeroAndTareKeysAreHeldBesideTheRequestsAndSendTheirCommand) {
    std::vector<ScaleCommand> sent;
    controller.SetCommandSender([&](ScaleCommand c) { sent.push_back(c); });
    controller.Load();
    EXPECT_TRUE(platform.log.empty());  // none by default
    UserSettings s;
    s.ask = AskScale::HotKey;
    s.zeroHotKey = Key(HotKey::kControl | HotKey::kAlt, 'Z');
    s.tareHotKey = Key(HotKey::kShift, 0x79);  // F10
    platform.answer = s;
    controller.OnSettings();
    // The keys are asked for in a fixed order: request, zero, tare. The request key's entry has no
    // word for its use, the other two name theirs.
    EXPECT_EQ(platform.log,
              (std::vector<std::string>{"register Ctrl+Shift+F9", "register zero Ctrl+Alt+Z",
                                        "register tare Shift+F10"}));
    EXPECT_EQ(LoadUserSettings(profile), s);
    // Tare goes first, against the order of registration, so that mixed-up commands would show in
    // the list.
    controller.OnCommandHotKey(ScaleCommand::Tare);
    controller.OnCommandHotKey(ScaleCommand::Zero);
    EXPECT_EQ(sent, (std::vector<ScaleCommand>{ScaleCommand::Tare, ScaleCommand::Zero}));

    platform.log.clear();
    platform.answer = UserSettings{};
    controller.OnSettings();
    EXPECT_EQ(platform.log,
              (std::vector<std::string>{"unregister", "unregister zero", "unregister tare"}));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(SettingsControllerTest, AZeroOrTareKeyThatCannotBeHadIsSaidWithItsName) {
    controller.Load();
    UserSettings s;
    s.zeroHotKey = Key(HotKey::kControl, 'Z');
    s.tareHotKey = Key(HotKey::kControl, 'T');
    platform.answer = s;
    // The tare key has a status of its own here. The zero key follows hotKeyStatus, left at its
    // default, and is granted.
    platform.tareKeyStatus = HotKeyStatus::Taken;
    controller.OnSettings();
    EXPECT_EQ(platform.messages, (std::vector<std::string>{"SettingsHotKeyTaken (Ctrl+T)"}));
    // Only the held one is released.
    platform.log.clear();
    platform.answer = UserSettings{};
    controller.OnSettings();
    // A key refused at once is not held, so the tare key gets no release.
    EXPECT_EQ(platform.log, (std::vector<std::string>{"unregister zero"}));
}

// A desktop that answers later (the portal): the keys stay held while it is asked, a late
// refusal is said once with the key's name, and only after the user's own change.
TEST_F(SettingsControllerTest, ZeroAndTareKeysAnsweredLaterAreHeldAndALateRefusalIsSaid) {
    controller.Load();
    UserSettings s;
    s.zeroHotKey = Key(HotKey::kControl, 'Z');
    s.tareHotKey = Key(HotKey::kControl, 'T');
    platform.answer = s;
    platform.hotKeyStatus = HotKeyStatus::Pending;
    platform.tareKeyStatus = HotKeyStatus::Pending;
    controller.OnSettings();
    // Pending is not a refusal, so nothing is said until the answer comes.
    EXPECT_TRUE(platform.messages.empty());
    // The answers carry the command they are for. The zero key's grant stays silent, and the tare
    // key's repeated refusal gives a single message.
    controller.OnCommandHotKeyAnswer(ScaleCommand::Zero, HotKeyStatus::Registered);
    controller.OnCommandHotKeyAnswer(ScaleCommand::Tare, HotKeyStatus::Taken);
    controller.OnCommandHotKeyAnswer(ScaleCommand::Tare, HotKeyStatus::Taken);
    EXPECT_EQ(platform.messages, (std::vector<std::string>{"SettingsHotKeyTaken (Ctrl+T)"}));
    // Both were held while asked: both are released.
    platform.log.clear();
    platform.answer = UserSettings{};
    controller.OnSettings();
    EXPECT_EQ(platform.log, (std::vector<std::string>{"unregister zero", "unregister tare"}));
}

// The key comes from the stored settings, so at the start there is no window the user is waiting
// at; a refusal then passes without a message box, as it does for the request key.
TEST_F(SettingsControllerTest, ALateRefusalOfAZeroKeyAtTheStartIsNotSaid) {
    UserSettings s;
    s.zeroHotKey = Key(HotKey::kControl, 'Z');
    (void)SaveUserSettings(profile, s);
    platform.hotKeyStatus = HotKeyStatus::Pending;
    controller.Load();
    controller.OnCommandHotKeyAnswer(ScaleCommand::Zero, HotKeyStatus::Unavailable);
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace vantrel::test
