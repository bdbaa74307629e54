// What the portal sink asks the RemoteDesktop portal for and what it keeps of the answer, against
// a stand-in portal on a session bus of the test's own: the persistent session and its restore
// token (which the portals installed here, at version 1, never offer), a refusal and the retry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "FakePortal.h"
#include "PortalKeySink.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

struct Started {
    std::vector<std::string> calls;   // what the portal was asked, up to the first key
    std::optional<std::string> kept;  // the token handed on for the profile
};

// Starts a session with `stored` as the profile's token and types one ':'.
Started StartAndType(FakePortal& portal, const std::string& stored) {
    Started started;
    PortalKeySink sink(stored, [&](const std::string& token) { started.kept = token; });
    sink.StartSession();
    for (const bool release : {false, true}) {
        sink.SendKey(KeyEvent{Vk::Oem1, 1, release ? KeyFlag::KeyUp : 0, 0, U':'});
    }
    for (std::string call = portal.NextCall(); !call.empty(); call = portal.NextCall()) {
        started.calls.push_back(call);
        if (call == "key 58 0") break;
    }
    return started;
}

const std::vector<std::string> kWakeAndColon = {"key 65505 1", "key 65505 0", "key 58 1",
                                                "key 58 0"};

std::vector<std::string> Calls(const std::string& select) {
    std::vector<std::string> calls = {select, "Start"};
    calls.insert(calls.end(), kWakeAndColon.begin(), kWakeAndColon.end());
    return calls;
}

TEST(PortalSession, AsksToPersistAndKeepsTheToken) {
    FakePortal portal({"--version", "2", "--token", "Tok-1_a.B"});
    const Started started = StartAndType(portal, "");
    EXPECT_EQ(started.calls, Calls("SelectDevices types=1 persist_mode=2 restore_token=-"));
    EXPECT_EQ(started.kept, "Tok-1_a.B");
}

TEST(PortalSession, HandsTheStoredTokenBackAndKeepsTheNewOne) {
    FakePortal portal({"--version", "2", "--token", "second"});
    const Started started = StartAndType(portal, "first");
    EXPECT_EQ(started.calls, Calls("SelectDevices types=1 persist_mode=2 restore_token=first"));
    EXPECT_EQ(started.kept, "second");
}

// A version 1 portal knows neither option: a stored token is not sent.
TEST(PortalSession, VersionOneIsAskedForNoPersistence) {
    FakePortal portal({"--version", "1"});
    const Started started = StartAndType(portal, "first");
    EXPECT_EQ(started.calls, Calls("SelectDevices types=1 persist_mode=- restore_token=-"));
    EXPECT_EQ(started.kept, std::nullopt);
}

// The token goes into the profile file as one line: anything but a plain token stays out of it.
TEST(PortalSession, OddTokensAreNotKept) {
    const std::vector<std::string> odd = {"a b",         "a;b",  "a\nKeySink=1",
                                          "a]\n[[SET]]", "../x", "a=b",
                                          "t\xc3\xa9",   "#x",   std::string(257, 'a')};
    for (const std::string& token : odd) {
        FakePortal portal({"--version", "2", "--token", token});
        const Started started = StartAndType(portal, "");
        EXPECT_EQ(started.calls, Calls("SelectDevices types=1 persist_mode=2 restore_token=-"))
            << testing::PrintToString(token);
        EXPECT_EQ(started.kept, std::nullopt) << testing::PrintToString(token);
    }
}

// Refused, the sink says which desktop and what to allow, closes the session and types nothing;
// the next start asks again and types.
TEST(PortalSession, RefusedSaysWhatToAllowAndTheRetryAsksAgain) {
    FakePortal portal({"--version", "2", "--refuse", "1"});
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    PortalKeySink sink("", nullptr);
    try {
        sink.StartSession();
        ADD_FAILURE() << "a refused session started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("GNOME did not allow Vantrel to type"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(sink.HasSession());
    sink.SendKey(KeyEvent{'A', 1, 0, 0, U'a'});
    EXPECT_EQ(portal.NextCall(), "SelectDevices types=1 persist_mode=2 restore_token=-");
    EXPECT_EQ(portal.NextCall(), "Start");
    EXPECT_EQ(portal.NextCall(), "Close");

    sink.StartSession();
    EXPECT_TRUE(sink.HasSession());
    sink.SendKey(KeyEvent{'A', 1, 0, 0, U'a'});
    const std::vector<std::string> expected = {
        "SelectDevices types=1 persist_mode=2 restore_token=-", "Start", "key 65505 1",
        "key 65505 0", "key 97 1"};
    for (const std::string& call : expected) EXPECT_EQ(portal.NextCall(), call);
}

// The window asks whether keys can be typed while a reading is being typed; a key the desktop is
// slow to take must not hold that question up, nor may the question cut the key short.
TEST(PortalSession, AnswersWhetherItCanTypeWhileAKeyWaitsForTheDesktop) {
    FakePortal portal({"--version", "2"});
    PortalKeySink sink("", nullptr);
    sink.StartSession();
    for (const char* call : {"SelectDevices", "Start", "key 65505 1", "key 65505 0"}) {
        EXPECT_EQ(portal.NextCall().rfind(call, 0), 0u) << call;
    }
    ASSERT_EQ(FakePortal::Call("HoldKeys"), "");
    testing::internal::CaptureStderr();
    std::thread typist([&] { sink.SendKey(KeyEvent{'A', 1, 0, 0, U'a'}); });
    EXPECT_EQ(portal.NextCall(), "key 97 1");  // at the desktop, not yet answered
    EXPECT_TRUE(sink.HasSession());
    EXPECT_EQ(FakePortal::Call("ReleaseKeys"), "");
    typist.join();
    // The key got its answer: it was not given up on while the question waited behind it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(sink.HasSession());
}

// A desktop that grants the session but refuses its first key has not let us type: the start says
// so as a refusal naming the desktop, and keeps no session.
TEST(PortalSession, AFirstKeyRefusedIsARefusal) {
    FakePortal portal({"--version", "2", "--keys", "refused"});
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    PortalKeySink sink("", nullptr);
    try {
        sink.StartSession();
        ADD_FAILURE() << "a session whose keys are refused started";
    } catch (const std::runtime_error& e) {
        const std::string said = e.what();
        EXPECT_EQ(said.rfind("KDE Plasma did not allow Vantrel to type.", 0), 0u) << said;
        EXPECT_NE(said.find("(the desktop portal refused a key: Invalid session)"),
                  std::string::npos)
            << said;
    }
    EXPECT_FALSE(sink.HasSession());
    for (const char* call : {"SelectDevices", "Start", "key 65505 1 refused", "Close"}) {
        EXPECT_EQ(portal.NextCall().rfind(call, 0), 0u) << call;
    }
}

// What the sink told of its session's end; runs the event loop until it tells, or 10 s passed.
class EndWatch {
  public:
    explicit EndWatch(PortalKeySink& sink) {
        sink.OnSessionEnded([this](const std::string& why) {
            said.push_back(why);
            loop_.quit();
        });
    }
    std::vector<std::string> Wait() {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop_, &QEventLoop::quit);
        limit.start(10s);
        if (said.empty()) loop_.exec();
        return said;
    }
    std::vector<std::string> said;

  private:
    QEventLoop loop_;
};

const std::vector<std::string> kStartAndWake = {"SelectDevices", "Start", "key 65505 1",
                                                "key 65505 0"};

void ExpectCalls(FakePortal& portal, const std::vector<std::string>& starts) {
    for (const std::string& call : starts) {
        const std::string got = portal.NextCall();
        EXPECT_EQ(got.rfind(call, 0), 0u) << "wanted " << call << ", got " << got;
    }
}

struct EndCase {
    const char* name;
    std::function<void(std::unique_ptr<FakePortal>&, PortalKeySink&)> end;
    std::string why;
    std::vector<std::string> calls;  // what the portal that then answers saw of the end
};

// However the session ends, the sink says so at once and why, keys are no longer sent into it,
// and the next start asks the desktop again.
TEST(PortalSession, NoticesItsEndSaysWhyAndTheNextStartAsksAgain) {
    const std::vector<EndCase> cases = {
        {"the desktop's Stop",
         [](std::unique_ptr<FakePortal>&, PortalKeySink&) {
             ASSERT_EQ(FakePortal::Call("CloseSession"), "");
         },
         "the desktop closed the remote control session",
         {}},
        {"the portal's restart",
         [](std::unique_ptr<FakePortal>& portal, PortalKeySink&) {
             portal->Stop();
             portal = std::make_unique<FakePortal>(std::vector<std::string>{"--version", "2"});
         },
         "the desktop portal left the session bus",
         {}},
        {"a refused key",
         [](std::unique_ptr<FakePortal>& portal, PortalKeySink& sink) {
             ASSERT_EQ(FakePortal::Call("ForgetSession"), "");
             sink.SendKey(KeyEvent{'A', 1, 0, 0, U'a'});
             EXPECT_EQ(portal->NextCall(), "key 97 1 refused");
         },
         "the desktop portal refused a key: Invalid session",
         {"Close"}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto portal = std::make_unique<FakePortal>(std::vector<std::string>{"--version", "2"});
        PortalKeySink sink("", nullptr);
        EndWatch ended(sink);
        sink.StartSession();
        ExpectCalls(*portal, kStartAndWake);

        c.end(portal, sink);
        EXPECT_EQ(ended.Wait(), std::vector<std::string>{c.why});
        EXPECT_FALSE(sink.HasSession());
        sink.SendKey(KeyEvent{'A', 1, 0, 0, U'a'});  // dropped: no session takes it

        sink.StartSession();
        EXPECT_TRUE(sink.HasSession());
        sink.SendKey(KeyEvent{'B', 1, 0, 0, U'b'});
        std::vector<std::string> calls = c.calls;
        calls.insert(calls.end(), kStartAndWake.begin(), kStartAndWake.end());
        calls.push_back("key 98 1");
        ExpectCalls(*portal, calls);
        EXPECT_EQ(ended.said.size(), 1u);
    }
}

// The window stays usable while the desktop asks whether we may type: a second Open meanwhile must
// not start a second session beside the first.
TEST(PortalSession, AStartWhileTheDesktopStillAsksAsksNothing) {
    FakePortal portal({"--version", "2"});
    PortalKeySink sink("", nullptr);
    std::string second = "not tried";
    // Runs while the first start waits for the portal's answers, as a second click would.
    QTimer::singleShot(0, [&] {
        try {
            sink.StartSession();
            second = "started";
        } catch (const std::runtime_error& e) {
            second = e.what();
        }
    });
    sink.StartSession();
    EXPECT_NE(second.find("still asking"), std::string::npos) << second;
    EXPECT_TRUE(sink.HasSession());
    sink.SendKey(KeyEvent{'A', 1, 0, 0, U'a'});
    ExpectCalls(portal, {"SelectDevices", "Start", "key 65505 1", "key 65505 0", "key 97 1"});
}

}  // namespace
}  // namespace vantrel::test
