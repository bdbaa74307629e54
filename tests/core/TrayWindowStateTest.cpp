// Hiding to the tray and restoring, and the three ways of finding the notification area.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordingTrayWindow.h"
#include "tray/TrayWindowState.h"

namespace vantrel::test {
namespace {

using Calls = std::vector<std::string>;

// The call lists are compared whole, so the missing "find area" is part of what is checked:
// without animation there is no need for a rectangle to animate to. Restoring undoes the hide in
// reverse, detaching before the window becomes visible again.
TEST(TrayWindowStateTest, HideWithoutAnimationNeverLooksForTheArea) {
    RecordingTrayWindow<> window;
    TrayWindowState state;
    state.HideToTray(window, true);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // without them the comma in the list would split it into two macro arguments.
    EXPECT_EQ(window.windowCalls, (Calls{"attach", "invisible"}));
    EXPECT_TRUE(state.minimizedToTray);
    // Emptied so that the next comparison covers the restore alone.
    window.windowCalls.clear();
    state.RestoreFromTray(window);
    EXPECT_EQ(window.windowCalls,
              (Calls{"detach", "visible", "redraw", "activate parent", "activate"}));
    EXPECT_FALSE(state.minimizedToTray);
}

// Order matters here. Hiding animates while the window is still attached nowhere and visible, and
// restoring detaches first and animates before the window is shown. The area is looked up again on
// restore instead of being remembered from the hide, so a taskbar that has moved in between is
// followed.
TEST(TrayWindowStateTest, AnimationRunsTowardsTheAreaAndBackAfterTheReparenting) {
    RecordingTrayWindow<> window;
    window.animation = true;
    TrayWindowState state;
    state.HideToTray(window, true);
    state.RestoreFromTray(window);
    EXPECT_EQ(window.windowCalls,
              (Calls{"find area", "animate 10,20,300,60 -> 700,560,784,600", "attach", "invisible",
                     "find area", "detach", "animate 700,560,784,600 -> 10,20,300,60", "visible",
                     "redraw", "activate parent", "activate"}));
}

// Restoring is guarded by minimizedToTray and makes no call while it is false. Hiding has no such
// guard: a second hide repeats both calls and leaves the flag set.
TEST(TrayWindowStateTest, RestoreWhileShownDoesNothingAndHideTwiceStaysHidden) {
    RecordingTrayWindow<> window;
    TrayWindowState state;
    state.RestoreFromTray(window);
    EXPECT_EQ(window.windowCalls, Calls{});
    window.attachWorks = false;  // the flag follows the hide all the same
    state.HideToTray(window, true);
    state.HideToTray(window, true);
    EXPECT_EQ(window.windowCalls, (Calls{"attach", "invisible", "attach", "invisible"}));
    EXPECT_TRUE(state.minimizedToTray);
}

// Passing false takes the plain minimize path even with animation on, so no area is looked up. The
// flag stays false, which is what makes the later restore a no-op.
TEST(TrayWindowStateTest, WithoutATrayIconTheWindowIsMinimizedNormally) {
    RecordingTrayWindow<> window;
    window.animation = true;
    TrayWindowState state;
    state.HideToTray(window, false);
    EXPECT_EQ(window.windowCalls, Calls{"minimize"});
    EXPECT_FALSE(state.minimizedToTray);
    state.RestoreFromTray(window);  // the platform's own restore brings it back
    EXPECT_EQ(window.windowCalls, Calls{"minimize"});
}

// The children are listed in the order the enumeration meets them, which affects the result.
// Rectangles are left, top, right, bottom.
struct TaskbarCase {
    std::vector<TaskbarChild> children;
    Rect expected;
};

class TaskbarRectTest : public ::testing::TestWithParam<TaskbarCase> {};

TEST_P(TaskbarRectTest, NarrowsToTheIcons) {
    const TaskbarWindow taskbar{{0, 0, 800, 40}, GetParam().children};
    EXPECT_EQ(NotificationRectFromTaskbar(taskbar), GetParam().expected);
}

// The right-hand 200 of the 800 wide taskbar. A clock inside it takes away either the right part
// or the top part.
const Rect kNotify{600, 0, 800, 40};
// The clock's bottom edge decides the cut, measured against the bottom at 40. At 35 it is 5 away,
// so the clock is beside the icons and the right edge becomes the clock's left, 750. At 34 it is 6
// away, so the clock is above and the top becomes 34. With no matching name at all the whole
// taskbar is returned.
INSTANTIATE_TEST_SUITE_P(
    Children, TaskbarRectTest,
    ::testing::Values(
        // Clock beside the icons: cut at its left edge.
        TaskbarCase{{{"TrayNotifyWnd", kNotify}, {"TrayClockWClass", {750, 2, 798, 38}}},
                    {600, 0, 750, 40}},
        // Clock above the icons: cut at its bottom.
        TaskbarCase{{{"TrayNotifyWnd", kNotify}, {"TrayClockWClass", {602, 2, 798, 20}}},
                    {600, 20, 800, 40}},
        // Exactly 5 above the bottom counts as beside.
        TaskbarCase{{{"TrayNotifyWnd", kNotify}, {"TrayClockWClass", {750, 2, 798, 35}}},
                    {600, 0, 750, 40}},
        TaskbarCase{{{"TrayNotifyWnd", kNotify}, {"TrayClockWClass", {750, 2, 798, 34}}},
                    {600, 34, 800, 40}},
        // Letter case matters.
        TaskbarCase{{{"traynotifywnd", kNotify}, {"trayclockwclass", {750, 2, 798, 38}}},
                    {0, 0, 800, 40}},
        // No clock: the last notify window met.
        TaskbarCase{{{"TrayNotifyWnd", kNotify},
                     {"Other", {1, 1, 2, 2}},
                     {"TrayNotifyWnd", {500, 0, 700, 40}}},
                    {500, 0, 700, 40}},
        // The enumeration stops at the clock.
        TaskbarCase{{{"TrayNotifyWnd", kNotify},
                     {"TrayClockWClass", {750, 2, 798, 38}},
                     {"TrayNotifyWnd", {1, 1, 2, 2}}},
                    {600, 0, 750, 40}}));

// The edge is a plain integer, so a case can also pass a value that is none of the four named
// edges.
struct PositionCase {
    std::uint32_t edge;
    Rect taskbar;
    Rect expected;
};

class TaskbarPosTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(TaskbarPosTest, StripNearTheEnd) {
    EXPECT_EQ(NotificationRectFromTaskbarPos({GetParam().edge, GetParam().taskbar}),
              GetParam().expected);
}

// The strip runs from 100 to 16 before the far end of the taskbar and spans its full thickness.
// For the bottom edge that is 800 - 100 = 700 to 800 - 16 = 784; for the left edge it is measured
// downwards, 600 - 100 = 500 to 584. Edge 4 gives an all-zero rectangle.
INSTANTIATE_TEST_SUITE_P(
    Edges, TaskbarPosTest,
    ::testing::Values(PositionCase{EdgeBottom, {0, 560, 800, 600}, {700, 560, 784, 600}},
                      PositionCase{EdgeTop, {0, 0, 800, 40}, {700, 0, 784, 40}},
                      PositionCase{EdgeLeft, {0, 0, 60, 600}, {0, 500, 60, 584}},
                      PositionCase{EdgeRight, {740, 0, 800, 600}, {740, 500, 800, 584}},
                      PositionCase{4, {0, 560, 800, 600}, {0, 0, 0, 0}}));

// Notes each question before answering it, so a test can check which sources were asked, in what
// order, and which were not reached.
class ScriptedSource : public NotificationAreaSource {
  public:
    std::optional<TaskbarWindow> Taskbar() override {
        asked.push_back("taskbar");
        return taskbar;
    }
    std::optional<TaskbarPosition> TaskbarPos() override {
        asked.push_back("position");
        return position;
    }
    // Cannot come back empty, unlike the other two, so it can serve as the last resort.
    Rect WorkArea() override {
        asked.push_back("work area");
        return {0, 0, 800, 570};
    }

    // Both start empty, so a fresh source fails the first two questions.
    std::optional<TaskbarWindow> taskbar;
    std::optional<TaskbarPosition> position;
    Calls asked;
};

// The sources are filled in from last to first. The position stays set when the taskbar is added,
// so the final step shows that the taskbar wins over it. The first result is a 150 by 30 corner of
// the work area: 800 - 150 = 650 and 570 - 30 = 540.
TEST(FindNotificationAreaRectTest, TriesTheSourcesInTurn) {
    ScriptedSource source;
    EXPECT_EQ(FindNotificationAreaRect(source), (Rect{650, 540, 800, 570}));
    EXPECT_EQ(source.asked, (Calls{"taskbar", "position", "work area"}));

    source.asked.clear();
    source.position = TaskbarPosition{EdgeBottom, {0, 560, 800, 600}};
    EXPECT_EQ(FindNotificationAreaRect(source), (Rect{700, 560, 784, 600}));
    EXPECT_EQ(source.asked, (Calls{"taskbar", "position"}));

    source.asked.clear();
    // A taskbar without children still counts as found: its whole rectangle is the answer and the
    // search ends there.
    source.taskbar = TaskbarWindow{{0, 560, 800, 600}, {}};
    EXPECT_EQ(FindNotificationAreaRect(source), (Rect{0, 560, 800, 600}));
    EXPECT_EQ(source.asked, Calls{"taskbar"});
}

}  // namespace
}  // namespace vantrel::test
