// The key sink's own-window test on a real X server: every window one client made counts as the
// program's, a window of another client does not, whichever of them has the focus.
#include <gtest/gtest.h>

// After GoogleTest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>

#include "X11KeySink.h"
#include "X11OwnWindows.h"
#include "XvfbServer.h"

namespace vantrel::test {
namespace {

class OwnWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(others, nullptr);
    }
    void TearDown() override {
        if (ours != nullptr) XCloseDisplay(ours);
        if (others != nullptr) XCloseDisplay(others);
    }

    static Window Shown(Display* display, Window parent) {
        const Window window = XCreateSimpleWindow(display, parent, 0, 0, 50, 50, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        return window;
    }
    Window Root() { return DefaultRootWindow(ours); }

    void Focus(Window window) {
        XSetInputFocus(ours, window, RevertToParent, CurrentTime);
        XSync(ours, False);
    }

    XvfbServer xvfb;
    Display* ours = XOpenDisplay(nullptr);
    Display* others = XOpenDisplay(nullptr);
};

TEST_F(OwnWindowsTest, TheWindowsOfTheMainWindowsClientAreOursAndNoOthers) {
    const Window main = Shown(ours, Root());
    const Window dialog = Shown(ours, Root());
    const Window field = Shown(ours, dialog);
    const Window foreign = Shown(others, Root());
    // Asked on a connection of its own, as the key sink asks.
    Display* sink = others;
    EXPECT_TRUE(X11OwnWindows::SameClient(sink, main, main));
    EXPECT_TRUE(X11OwnWindows::SameClient(sink, dialog, main));
    EXPECT_TRUE(X11OwnWindows::SameClient(sink, field, main));
    EXPECT_FALSE(X11OwnWindows::SameClient(sink, foreign, main));
    EXPECT_FALSE(X11OwnWindows::SameClient(sink, Root(), main));
    EXPECT_FALSE(X11OwnWindows::SameClient(sink, 0, main));
    EXPECT_FALSE(X11OwnWindows::SameClient(sink, dialog, 0));
}

TEST_F(OwnWindowsTest, TheSinkCountsTheFocusedDialogAsOursAndAnotherClientsWindowNot) {
    const Window main = Shown(ours, Root());
    const Window dialog = Shown(ours, Root());
    const Window field = Shown(ours, dialog);
    const Window foreign = Shown(others, Root());
    X11KeySink sink;
    Focus(main);
    EXPECT_TRUE(sink.OwnWindowInForeground(main));
    Focus(field);
    EXPECT_TRUE(sink.OwnWindowInForeground(main));
    Focus(foreign);
    EXPECT_FALSE(sink.OwnWindowInForeground(main));
}

}  // namespace
}  // namespace vantrel::test
