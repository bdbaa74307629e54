// What the portal hot key leaves open at the stand-in portal when it is dropped or replaced while
// the desktop is still making its shortcuts session.
#include <gtest/gtest.h>

#include "FakePortal.h"
#include "PortalHotKey.h"

namespace vantrel::test {
namespace {

const HotKey kCtrlShiftF9{HotKey::kControl | HotKey::kShift, 0x78};

TEST(PortalHotKeySession, DroppedWhileTheSessionIsMadeClosesItOnceMade) {
    FakePortal portal({"--shortcuts", "bound"});
    ASSERT_EQ(FakePortal::Call("HoldSessions"), "");
    int answers = 0;
    PortalHotKey hotKey([] {}, [&](HotKeyStatus) { ++answers; }, "Ask the scale");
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
    PortalHotKey hotKey([] {}, [&](HotKeyStatus status) { answers.push_back(status); },
                        "Ask the scale");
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

}  // namespace
}  // namespace vantrel::test
