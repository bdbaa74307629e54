// The portal hot keys against the stand-in portal: what they leave open when dropped or replaced
// while the desktop is still making the shortcuts session, and the keys of the request, zero and
// tare bound together in one session, pressed by id and bound again when they change.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "FakePortal.h"
#include "PortalHotKey.h"

namespace vantrel::test {
namespace {

const HotKey kCtrlShiftF9{HotKey::kControl | HotKey::kShift, 0x78};

// The request's key alone in a session of its own.
PortalHotKey AskKey(std::function<void(HotKeyStatus)> answered) {
    return PortalHotKey(
        std::make_shared<PortalShortcuts>(), PortalHotKey::kAskId, [] {}, std::move(answered),
        "Ask the scale");
}

TEST(PortalHotKeySession, DroppedWhileTheSessionIsMadeClosesItOnceMade) {
    FakePortal portal({"--shortcuts", "bound"});
    ASSERT_EQ(FakePortal::Call("HoldSessions"), "");
    int answers = 0;
    PortalHotKey hotKey = AskKey([&](HotKeyStatus) { ++answers; });
    EXPECT_EQ(hotKey.Register(kCtrlShiftF9), HotKeyStatus::Pending);
    ASSERT_TRUE(FakePortal::RunUntilCalled("CreateSession held"));

    hotKey.Unregister();
    ASSERT_EQ(FakePortal::Call("AnswerSessions"), "");
    EXPECT_TRUE(FakePortal::RunUntilCalled("Close"));
    EXPECT_EQ(portal.NextCall(), "CreateSession held");
    EXPECT_EQ(portal.NextCall(), "Close");
    EXPECT_EQ(answers, 0);  // a dropped key has nothing more to say
}

// A new key asked for meanwhile gets a session of its own, and the first one is closed.
TEST(PortalHotKeySession, ReplacedWhileTheSessionIsMadeClosesTheFirstAndBindsTheSecond) {
    FakePortal portal({"--shortcuts", "bound"});
    ASSERT_EQ(FakePortal::Call("HoldSessions"), "");
    std::vector<HotKeyStatus> answers;
    PortalHotKey hotKey = AskKey([&](HotKeyStatus status) { answers.push_back(status); });
    EXPECT_EQ(hotKey.Register(kCtrlShiftF9), HotKeyStatus::Pending);
    ASSERT_TRUE(FakePortal::RunUntilCalled("CreateSession held"));
    EXPECT_EQ(hotKey.Register(HotKey{HotKey::kAlt, 'K'}), HotKeyStatus::Pending);
    ASSERT_TRUE(FakePortal::RunUntilCalled("CreateSession held"));

    ASSERT_EQ(FakePortal::Call("AnswerSessions"), "");
    EXPECT_TRUE(
        FakePortal::RunUntilCalled("BindShortcuts ask-scale trigger=ALT+k "
                                   "description=Ask the scale"));
    const std::vector<std::string> expected = {
        "CreateSession held", "CreateSession held", "Close",
        "BindShortcuts ask-scale trigger=ALT+k description=Ask the scale"};
    for (const std::string& call : expected) EXPECT_EQ(portal.NextCall(), call);
}

// Runs this thread's event loop until `done` holds; false after 10 s.
template <typename Predicate>
bool RunUntil(Predicate done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The three keys of the program, in one session, each counting its presses and its answers.
class ProgramKeys : public ::testing::Test {
  protected:
    struct Key {
        int presses = 0;
        std::vector<HotKeyStatus> answers;
        std::unique_ptr<PortalHotKey> hotKey;
    };
    void Make(Key& key, const char* id, const char* description) {
        key.hotKey = std::make_unique<PortalHotKey>(
            session, id, [&key] { ++key.presses; },
            [&key](HotKeyStatus status) { key.answers.push_back(status); }, description);
    }
    // Makes the three keys on first use, then asks for Ctrl+Shift+F9, Ctrl+Alt+Z and Shift+F10.
    void RegisterAll() {
        if (ask.hotKey == nullptr) {
            Make(ask, PortalHotKey::kAskId, "Ask the scale");
            Make(zero, PortalHotKey::kZeroId, "Zero");
            Make(tare, PortalHotKey::kTareId, "Tare");
        }
        EXPECT_EQ(ask.hotKey->Register(kCtrlShiftF9), HotKeyStatus::Pending);
        EXPECT_EQ(zero.hotKey->Register(HotKey{HotKey::kControl | HotKey::kAlt, 'Z'}),
                  HotKeyStatus::Pending);
        EXPECT_EQ(tare.hotKey->Register(HotKey{HotKey::kShift, 0x79}), HotKeyStatus::Pending);
    }
    bool AllAnswered(std::size_t count) {
        return RunUntil([&] {
            return ask.answers.size() == count && zero.answers.size() == count &&
                   tare.answers.size() == count;
        });
    }

    std::shared_ptr<PortalShortcuts> session = std::make_shared<PortalShortcuts>();
    Key ask, zero, tare;
};

TEST_F(ProgramKeys, AreBoundInOneCallOfOneSessionAndEachPressReachesItsOwn) {
    FakePortal portal({"--shortcuts", "bound"});
    RegisterAll();
    ASSERT_TRUE(AllAnswered(1));
    EXPECT_EQ(ask.answers.back(), HotKeyStatus::Registered);
    EXPECT_EQ(zero.answers.back(), HotKeyStatus::Registered);
    EXPECT_EQ(tare.answers.back(), HotKeyStatus::Registered);
    // One BindShortcuts, one line per shortcut it carried.
    EXPECT_EQ(portal.NextCall(),
              "BindShortcuts ask-scale trigger=CTRL+SHIFT+F9 "
              "description=Ask the scale");
    EXPECT_EQ(portal.NextCall(), "BindShortcuts tare-scale trigger=SHIFT+F10 description=Tare");
    EXPECT_EQ(portal.NextCall(), "BindShortcuts zero-scale trigger=CTRL+ALT+z description=Zero");

    ASSERT_EQ(FakePortal::Call("Activate", {QString("tare-scale")}), "");
    ASSERT_EQ(FakePortal::Call("Activate", {QString("another-id")}), "");
    ASSERT_EQ(FakePortal::Call("Activate", {QString("zero-scale")}), "");
    ASSERT_TRUE(RunUntil([&] { return zero.presses == 1; }));
    EXPECT_EQ(tare.presses, 1);
    EXPECT_EQ(ask.presses, 0);
    // The one session is the one closed.
    ask.hotKey.reset();
    zero.hotKey.reset();
    tare.hotKey.reset();
    EXPECT_TRUE(FakePortal::RunUntilCalled("Close"));
    EXPECT_EQ(portal.NextCall(), "Close");
}

// A changed key is a new session with every key in it; the same keys again ask nothing.
TEST_F(ProgramKeys, AreBoundAgainTogetherWhenOneChanges) {
    FakePortal portal({"--shortcuts", "bound"});
    RegisterAll();
    ASSERT_TRUE(AllAnswered(1));
    for (int i = 0; i < 3; ++i) portal.NextCall();

    RegisterAll();
    ASSERT_TRUE(AllAnswered(2));
    EXPECT_EQ(tare.answers.back(), HotKeyStatus::Registered);

    tare.hotKey->Unregister();
    EXPECT_EQ(zero.hotKey->Register(HotKey{HotKey::kControl, '0'}), HotKeyStatus::Pending);
    ASSERT_TRUE(RunUntil([&] { return zero.answers.size() == 3; }));
    EXPECT_EQ(portal.NextCall(), "Close");
    EXPECT_EQ(portal.NextCall(),
              "BindShortcuts ask-scale trigger=CTRL+SHIFT+F9 "
              "description=Ask the scale");
    EXPECT_EQ(portal.NextCall(), "BindShortcuts zero-scale trigger=CTRL+0 description=Zero");
    EXPECT_EQ(ask.answers.size(), 3u);
    EXPECT_EQ(tare.answers.size(), 2u);

    // The last key gone, the session goes.
    ask.hotKey->Unregister();
    zero.hotKey->Unregister();
    EXPECT_TRUE(FakePortal::RunUntilCalled("Close"));
    EXPECT_EQ(portal.NextCall(), "Close");
}

// One key left to another program: the others are held, and only they are pressed.
TEST_F(ProgramKeys, AKeyTheDesktopGaveToAnotherIsSaidForThatKeyAlone) {
    FakePortal portal({"--shortcuts", "bound"});
    ASSERT_EQ(FakePortal::Call("TakeShortcut", {QString("zero-scale")}), "");
    RegisterAll();
    ASSERT_TRUE(AllAnswered(1));
    EXPECT_EQ(ask.answers.back(), HotKeyStatus::Registered);
    EXPECT_EQ(zero.answers.back(), HotKeyStatus::Taken);
    EXPECT_EQ(tare.answers.back(), HotKeyStatus::Registered);
    ASSERT_EQ(FakePortal::Call("Activate", {QString("zero-scale")}), "");
    ASSERT_EQ(FakePortal::Call("Activate", {QString("ask-scale")}), "");
    ASSERT_TRUE(RunUntil([&] { return ask.presses == 1; }));
    EXPECT_EQ(zero.presses, 0);
}

}  // namespace
}  // namespace vantrel::test
