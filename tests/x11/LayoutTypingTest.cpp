// Typing in the user's keyboard layout: what arrives at a real X window under us, fr and de,
// with and without Caps Lock, with a held modifier, paced by KeyDelay, and as Unicode characters.
#include <gtest/gtest.h>

// After GoogleTest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "KeyCaptureWindow.h"
#include "KeycodesInUse.h"
#include "LinuxSerialPlatform.h"
#include "PtyPort.h"
#include "X11KeySink.h"
#include "XvfbServer.h"
#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"
#include "serial/CComPort.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 9;
constexpr WindowId kOtherWindow = ~WindowId{0};

std::string PrintableAscii() {
    std::string all;
    for (char c = ' '; c <= '~'; ++c) all += c;
    return all;
}

// The lines that arrived as garbage on French and German layouts before, and every printable
// ASCII character; Enter ends each line.
const std::string kLines[] = {"ST,+00123.45  g", "N  -12,5 kg", "Wt: 1/2 lb #7 @ 100%",
                              PrintableAscii()};

void SetLayout(const std::string& layout) {
    ChildProcess setxkbmap({"setxkbmap", layout});
    ASSERT_EQ(setxkbmap.Wait(10s), 0) << setxkbmap.ErrorOutput();
}

// A second client of the display, standing for the user at the keyboard.
class User {
  public:
    User() : display_(XOpenDisplay(nullptr)) {}
    ~User() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    void SetCapsLock(bool on) {
        XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
        XSync(display_, False);
    }
    void Key(const char* keysymName, bool press) {
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
        XTestFakeKeyEvent(display_, code, press ? True : False, 0);
        XSync(display_, False);
    }

    // Puts `keysym` alone on `keycode`, as a client that sets up a key of its own does.
    void MapKeycode(unsigned keycode, KeySym keysym) {
        XChangeKeyboardMapping(display_, static_cast<int>(keycode), 1, &keysym, 1);
        XSync(display_, False);
    }
    KeySym KeysymOf(unsigned keycode) {
        int perKeycode = 0;
        KeySym* row = XGetKeyboardMapping(display_, static_cast<KeyCode>(keycode), 1, &perKeycode);
        const KeySym first = row != nullptr && perKeycode > 0 ? row[0] : NoSymbol;
        if (row != nullptr) XFree(row);
        return first;
    }

    std::set<unsigned> KeycodesInUse() { return test::KeycodesInUse(display_); }

  private:
    Display* display_;
};

// The program's path from the port to the keys on a display of its own.
class LayoutTypingTest : public ::testing::Test {
  protected:
    void Start(const std::string& layout) {
        SetLayout(layout);
        window = std::make_unique<KeyCaptureWindow>();
        sink = std::make_unique<X11KeySink>();
        InstallKeySink(*sink);
        pty = std::make_unique<PtyPort>(kPort);
        owner.window = kOtherWindow;
        ConnectPortToTranslator(port, owner);
        ASSERT_EQ(port.Open(kPort, 115200), 1) << port.openFailure;
        owner.portOpen = 1;
    }
    void TearDown() override { port.Close(); }

    // Sends the first `count` lines; returns what the window should receive.
    std::string TypeLines(std::size_t count = std::size(kLines)) {
        std::string expected;
        for (const std::string& line : std::span(kLines).first(count)) {
            pty->Write(line + "\r\n");
            expected += line + "\r";
        }
        return expected;
    }

    XvfbServer xvfb;
    User user;
    std::unique_ptr<KeyCaptureWindow> window;
    std::unique_ptr<X11KeySink> sink;
    std::unique_ptr<PtyPort> pty;
    KeystrokeOwner owner;
    LinuxSerialPlatform serial;
    CComPort port{serial};  // last: closed before anything its reader uses goes away
};

struct LayoutCase {
    const char* layout;
    bool capsLock;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.layout << (c.capsLock ? " with Caps Lock" : "");
}

class ArrivesExactly : public LayoutTypingTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ArrivesExactly, InTheLayoutOfTheDisplay) {
    Start(GetParam().layout);
    user.SetCapsLock(GetParam().capsLock);
    const std::string expected = TypeLines();
    EXPECT_EQ(window->WaitForText(expected.size(), 20s), expected);
    // Nothing more comes later, and Caps Lock is as the user left it.
    window->WaitForQuiet(300ms, 5s);
    EXPECT_EQ(window->Text(), expected);
    XkbStateRec state{};
    Display* display = XOpenDisplay(nullptr);
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    EXPECT_EQ((state.locked_mods & LockMask) != 0, GetParam().capsLock);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ArrivesExactly,
                         ::testing::Values(LayoutCase{"us", false}, LayoutCase{"fr", false},
                                           LayoutCase{"de", false}, LayoutCase{"us", true},
                                           LayoutCase{"fr", true}, LayoutCase{"de", true}),
                         [](const auto& info) {
                             return std::string(info.param.layout) +
                                    (info.param.capsLock ? "CapsLock" : "");
                         });

// As Unicode characters every character arrives exactly on French, Caps Lock on or off, and
// each came on a keycode the layout has no symbol on (one lent to it), though the layout has a
// key for every one of them; Enter stays the layout's key. All printable ASCII is more
// characters than there are keycodes to lend, so keycodes change their character on the way;
// with Caps Lock the scale lines alone, to keep the test short.
class AsUnicode : public LayoutTypingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AsUnicode, ArrivesExactlyFromLentKeycodes) {
    Start("fr");
    const bool capsLock = GetParam();
    user.SetCapsLock(capsLock);
    const std::set<unsigned> layoutKeys = user.KeycodesInUse();
    owner.typingMethod = TypeAsUnicode;
    const std::string expected = TypeLines(capsLock ? 3 : std::size(kLines));
    EXPECT_EQ(window->WaitForText(expected.size(), 20s), expected);
    window->WaitForQuiet(300ms, 5s);
    EXPECT_EQ(window->Text(), expected);
    const std::vector<unsigned> keycodes = window->TextKeycodes();
    ASSERT_EQ(keycodes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layoutKeys.count(keycodes[i]), expected[i] == '\r' ? 1u : 0u)
            << "character " << i << " '" << expected[i] << "' on keycode " << keycodes[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Fr, AsUnicode, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "CapsLock" : "Plain");
});

// The keymap replaced while a keycode is lent (setxkbmap loads a layout anew; then, or not,
// another client puts a key of its own on that keycode): the character keeps arriving, on a
// keycode that gives it, and at the end only what we lent and still find there is given back.
class KeymapReplaced : public LayoutTypingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeymapReplaced, LentKeycodesAreCheckedAgain) {
    Start("us");
    owner.typingMethod = TypeAsUnicode;
    pty->Write("a\r\n");
    ASSERT_EQ(window->WaitForText(2, 10s), "a\r");
    const unsigned lent = window->TextKeycodes()[0];
    SetLayout("us");
    std::set<unsigned> expectedInUse = user.KeycodesInUse();
    ASSERT_EQ(expectedInUse.count(lent), 0u) << "the new keymap has keycode " << lent;
    const bool claimed = GetParam();
    if (claimed) {
        user.MapKeycode(lent, XK_F20);
        expectedInUse.insert(lent);
    }
    std::string expected = "a\r";
    for (int line = 0; line < 3; ++line) {
        pty->Write("a\r\n");
        expected += "a\r";
        EXPECT_EQ(window->WaitForText(expected.size(), 5s), expected) << "line " << line;
    }
    port.Close();
    ASSERT_TRUE(UninstallKeySink(2s));
    sink.reset();
    EXPECT_EQ(user.KeysymOf(lent), claimed ? XK_F20 : NoSymbol);
    EXPECT_EQ(user.KeycodesInUse(), expectedInUse);
}

INSTANTIATE_TEST_SUITE_P(Setxkbmap, KeymapReplaced, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "ThenAnotherClientsKey" : "Alone");
                         });

// On a Russian layout the Latin letters of a scale line all go on lent keycodes. A window that
// has looked up no key before, as a plain Xlib client that has just started, reads the keymap at
// the first key and asks to hear of changes only after that: every letter must still arrive.
TEST_F(LayoutTypingTest, AWindowThatReadsTheKeymapAtTheFirstKeyGetsEveryLetter) {
    Start("ru");
    const std::string line = "ST,GS,+00011.00,kg";
    for (int run = 0; run < 20; ++run) {
        port.Close();
        ASSERT_TRUE(UninstallKeySink(2s));
        sink.reset();
        window.reset();
        window = std::make_unique<KeyCaptureWindow>(false, false);
        sink = std::make_unique<X11KeySink>();
        InstallKeySink(*sink);
        ASSERT_EQ(port.Open(kPort, 115200), 1) << port.openFailure;
        pty->Write(line + "\r\n");
        EXPECT_EQ(window->WaitForText(line.size() + 1, 5s), line + "\r") << "run " << run;
    }
}

// An end that cannot wait for a reader stuck in the sink gives the lent keycodes back on a
// connection of its own; while another client holds the server it gives up after its bound
// instead of hanging, and the keycodes go back once the server answers again.
TEST_F(LayoutTypingTest, LentKeycodesGoBackWithoutTheSinksConnection) {
    Start("us");
    const std::set<unsigned> layout = user.KeycodesInUse();
    owner.typingMethod = TypeAsUnicode;
    pty->Write("ab\r\n");
    ASSERT_EQ(window->WaitForText(3, 10s), "ab\r");
    ASSERT_NE(user.KeycodesInUse(), layout);
    Display* holder = XOpenDisplay(nullptr);
    ASSERT_NE(holder, nullptr);
    XGrabServer(holder);
    XSync(holder, False);
    sink->ReturnLentKeycodesWithoutLock(200ms);
    XUngrabServer(holder);
    XCloseDisplay(holder);
    sink->ReturnLentKeycodesWithoutLock(5s);
    EXPECT_EQ(user.KeycodesInUse(), layout);
}

// A run that starts while another types takes back nothing of the other's: only a run whose
// connection has ended has left its keycodes behind.
TEST_F(LayoutTypingTest, ASecondRunLeavesTheFirstRunsKeycodesLent) {
    Start("us");
    owner.typingMethod = TypeAsUnicode;
    pty->Write("ab\r\n");
    ASSERT_EQ(window->WaitForText(3, 10s), "ab\r");
    const std::set<unsigned> lent = user.KeycodesInUse();
    {
        X11KeySink second;
        EXPECT_EQ(user.KeycodesInUse(), lent);
    }
    EXPECT_EQ(user.KeycodesInUse(), lent);
    pty->Write("ab\r\n");
    EXPECT_EQ(window->WaitForText(6, 10s), "ab\rab\r");
}

// A modifier the user holds is waited for: nothing is typed until it is let go, then all of it.
TEST_F(LayoutTypingTest, WaitsForAModifierTheUserHolds) {
    Start("fr");
    user.Key("Control_L", true);
    pty->Write("a1\r\n");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(window->Text(), "");
    user.Key("Control_L", false);
    EXPECT_EQ(window->WaitForText(3, 10s), "a1\r");
}

TEST_F(LayoutTypingTest, KeyDelayKeepsTheGapsBetweenCharacters) {
    Start("de");
    owner.keyDelay = 25;
    const std::string line = "+12.5 kg@^";
    pty->Write(line + "\r\n");
    EXPECT_EQ(window->WaitForText(line.size() + 1, 10s), line + "\r");
    const std::vector<unsigned long> times = window->TextServerTimes();
    ASSERT_EQ(times.size(), line.size() + 1);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 25u) << "before character " << i;
    }
}

// A close during a long paced chunk returns within the handshake's bounds and ends the typing.
TEST_F(LayoutTypingTest, CloseStopsAPacedChunk) {
    Start("us");
    owner.keyDelay = 25;
    pty->Write(std::string(2000, 'x'));
    window->WaitForText(4, 10s);
    const Clock::time_point start = Clock::now();
    port.Close();
    const auto took = Clock::now() - start;
    EXPECT_LT(took, 2500ms) << "the close handshake's bound is about 2 s";
    const std::size_t typed = window->WaitForQuiet(300ms, 5s);
    EXPECT_LT(window->Text().size(), 100u);
    EXPECT_EQ(window->EventCount(), typed);
}

}  // namespace
}  // namespace vantrel::test
