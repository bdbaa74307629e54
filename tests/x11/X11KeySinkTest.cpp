// Bytes written into a pseudo-terminal arrive as key presses in a real X window, through the
// receiving port, the translator and the XTest sink.
#include <gtest/gtest.h>
#include <sys/stat.h>

// After GoogleTest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "KeyCaptureWindow.h"
#include "LinuxSerialPlatform.h"
#include "PtyPort.h"
#include "VirtualKeySym.h"
#include "X11KeySink.h"
#include "XvfbServer.h"
#include "keys/KeyEvent.h"
#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"
#include "serial/CComPort.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;
constexpr WindowId kOtherWindow = ~WindowId{0};

// The program's path from the port to the keys, with a count of the chunks it has handled.
class TypingPortTest : public ::testing::Test {
  protected:
    explicit TypingPortTest(
        KeyCaptureWindow::RepeatRule rule = KeyCaptureWindow::RepeatRule::TypeEveryPress)
        : window(false, true, rule) {}

    void SetUp() override {
        InstallKeySink(sink);
        owner.window = kOtherWindow;
        ConnectPortToTranslator(port, &TypingPortTest::OnChunk, this);
        ASSERT_EQ(port.Open(kPort, 9600), 1) << port.openFailure;
        owner.portOpen = 1;
    }

    static void OnChunk(void* self, const std::uint8_t* bytes, std::uint32_t count) {
        auto* test = static_cast<TypingPortTest*>(self);
        TypeReceivedData(&test->owner, bytes, count);
        std::lock_guard lock(test->mutex);
        ++test->chunks;
        test->chunkDone.notify_all();
    }

    void WaitForChunks(int count) {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(chunkDone.wait_for(lock, 10s, [&] { return chunks >= count; }));
    }

    XvfbServer xvfb;
    KeyCaptureWindow window;
    X11KeySink sink;
    PtyPort pty{kPort};
    KeystrokeOwner owner;
    std::mutex mutex;
    std::condition_variable chunkDone;
    int chunks = 0;
    LinuxSerialPlatform serial;
    CComPort port{serial};  // last: closed before anything its reader uses goes away
};

struct TypingCase {
    const char* name;
    std::vector<std::string> chunks;  // written one after the other, each typed before the next
    std::string received;             // what the window's XLookupString makes of the presses
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class TypesChunks : public TypingPortTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypesChunks, IntoTheFocusedWindowInOrder) {
    int written = 0;
    for (const std::string& chunk : GetParam().chunks) {
        pty.Write(chunk);
        WaitForChunks(++written);
    }
    EXPECT_EQ(window.WaitForText(GetParam().received.size(), 10s), GetParam().received);
}

// Enter arrives as "\r"; LF types nothing, so a CR LF line end is one Enter.
INSTANTIATE_TEST_SUITE_P(
    Lines, TypesChunks,
    ::testing::Values(TypingCase{"ScaleLine", {"ST,+00123.45  g\r\n"}, "ST,+00123.45  g\r"},
                      TypingCase{"ShiftedAndUpperCase",
                                 {"!@#<>?:\"{}|~_+\r\n", "Net WEIGHT=`7'; [a\\b] /-\r\n"},
                                 "!@#<>?:\"{}|~_+\rNet WEIGHT=`7'; [a\\b] /-\r"},
                      TypingCase{"EscapeCommands",
                                 {"1\x1bR.2\x1b",
                                  "L.\x1b"
                                  "e."},
                                 "1<Right>2<Left>\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed without a pause, the keys of "11" leave the server microseconds apart, well inside one of
// its milliseconds; a toolkit that reads such a release and press as auto-repeat must still see
// two presses.
class ToolkitDetectingRepeat : public TypingPortTest {
  protected:
    ToolkitDetectingRepeat() : TypingPortTest(KeyCaptureWindow::RepeatRule::DropSameTimeRepress) {}
};

TEST_F(ToolkitDetectingRepeat, ReceivesEveryRepeatedDigit) {
    const std::string lines[] = {"11\r\n", "1005.50\r\n", "220.00\r\n"};
    int written = 0;
    for (const std::string& line : lines) {
        pty.Write(line);
        WaitForChunks(++written);
    }
    window.WaitForQuiet(200ms, 10s);
    EXPECT_EQ(window.Text(), "11\r1005.50\r220.00\r");
    EXPECT_EQ(window.DroppedRepresses(), 0u);
}

TEST_F(TypingPortTest, TypesNothingWhileTheOwnersWindowIsInFront) {
    owner.window = window.window();
    pty.Write("kept out\r\n");
    WaitForChunks(1);
    owner.window = kOtherWindow;
    pty.Write("typed\r\n");
    WaitForChunks(2);
    EXPECT_EQ(window.WaitForText(6, 10s), "typed\r");
}

// The keymap is read live: a key moved by the user (xmodmap, a layout switch) is found where
// it now is, for the next event.
TEST_F(TypingPortTest, FollowsAKeymapChange) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int minKeycode = 0, maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    // A keycode without symbols takes over 'q'.
    KeyCode spare = 0;
    for (int k = maxKeycode; k >= minKeycode && spare == 0; --k) {
        if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(k), 0, 0) == NoSymbol) {
            spare = static_cast<KeyCode>(k);
        }
    }
    ASSERT_NE(spare, 0);
    const KeyCode before = sink.ScanCode('Q');
    ASSERT_NE(before, spare);
    KeySym symbols[2] = {XK_q, XK_Q};
    XChangeKeyboardMapping(display, spare, 2, symbols, 1);
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display, before, 2, none, 1);
    XSync(display, False);
    XCloseDisplay(display);

    // The change reaches the sink's connection as an event of its own; give it time to land.
    std::uint8_t after = before;
    for (int i = 0; i < 200 && after != spare; ++i) {
        std::this_thread::sleep_for(10ms);
        after = sink.ScanCode('Q');
    }
    EXPECT_EQ(after, spare);
    pty.Write("qQ\r\n");
    EXPECT_EQ(window.WaitForText(3, 10s), "qQ\r");
}

struct ForegroundCase {
    const char* name;
    bool focusOnChild;
};

void PrintTo(const ForegroundCase& c, std::ostream* os) {
    *os << c.name;
}

class ForegroundWindow : public ::testing::TestWithParam<ForegroundCase> {};

TEST_P(ForegroundWindow, IsTheTopLevelWindowOfTheFocus) {
    XvfbServer xvfb;
    KeyCaptureWindow window(GetParam().focusOnChild);
    X11KeySink sink;
    EXPECT_EQ(sink.ForegroundWindow(), window.window());
}

INSTANTIATE_TEST_SUITE_P(Focus, ForegroundWindow,
                         ::testing::Values(ForegroundCase{"OnTheWindow", false},
                                           ForegroundCase{"OnAChildWindow", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X11KeySink, FindsTheUsKeyOfEveryVirtualKey) {
    XvfbServer xvfb;
    X11KeySink sink;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const std::pair<std::uint8_t, const char*> keys[] = {
        {'0', "0"},
        {'9', "9"},
        {'A', "a"},
        {'Z', "z"},
        {Vk::Oem1, "semicolon"},
        {Vk::OemPlus, "equal"},
        {Vk::OemComma, "comma"},
        {Vk::OemMinus, "minus"},
        {Vk::OemPeriod, "period"},
        {Vk::Oem2, "slash"},
        {Vk::Oem3, "grave"},
        {Vk::Oem4, "bracketleft"},
        {Vk::Oem5, "backslash"},
        {Vk::Oem6, "bracketright"},
        {Vk::Oem7, "apostrophe"},
        {Vk::Return, "Return"},
        {Vk::Tab, "Tab"},
        {Vk::Back, "BackSpace"},
        {Vk::Space, "space"},
        {Vk::Left, "Left"},
        {Vk::Right, "Right"},
        {Vk::Up, "Up"},
        {Vk::Down, "Down"},
        {Vk::Shift, "Shift_L"},
    };
    for (const auto& [vk, name] : keys) {
        const KeyCode keycode = sink.ScanCode(vk);
        EXPECT_EQ(XkbKeycodeToKeysym(display, keycode, 0, 0), XStringToKeysym(name))
            << "virtual key " << int(vk) << " gave keycode " << int(keycode);
    }
    EXPECT_EQ(sink.ScanCode(0x92), 0) << "a virtual key no byte produces has no key";
    XCloseDisplay(display);
}

TEST(X11KeySink, NamesTheDisplayItCannotOpen) {
    int free = 4242;
    struct stat info;
    while (stat(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), &info) == 0) ++free;
    const std::string name = ":" + std::to_string(free);
    try {
        X11KeySink sink(name);
        FAIL() << "opened " << name;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + name + "\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vantrel::test
