// Hiding the main window in the notification area and bringing it back, and where that area is.
#include "TrayWindowState.h"

namespace vantrel {

// Moves the main window between the screen and a hidden parent, and works out the rectangle that
// the animation shrinks to or grows from. HideToTray sets minimizedToTray once the window is
// hidden, and RestoreFromTray acts only while it is set, so a window that was merely minimized is
// left alone by a restore. FindNotificationAreaRect hands the first source that answers to the
// matching rectangle function, which does plain arithmetic on it.
void TrayWindowState::HideToTray(TrayWindowPlatform& window, bool trayIconExists) {
    // Hidden without an icon, the window could never be shown again.
    if (!trayIconExists) {
        window.MinimizeWindow();
        return;
    }
    if (window.MinimizeAnimationOn()) {
        const Rect from = window.MainWindowRect();
        const Rect to = window.NotificationAreaRect();
        window.DrawCaptionAnimation(from, to);
    }
    window.AttachToHiddenParent();
    window.SetWindowVisible(false);
    minimizedToTray = true;
}

void TrayWindowState::RestoreFromTray(TrayWindowPlatform& window) {
    if (!minimizedToTray) return;
    minimizedToTray = false;
    if (window.MinimizeAnimationOn()) {
        // Both rectangles are read while the window still has its hidden parent, and the animation
        // runs before the window is made visible.
        const Rect to = window.MainWindowRect();
        const Rect from = window.NotificationAreaRect();
        window.DetachFromHiddenParent();
        window.DrawCaptionAnimation(from, to);
    } else {
        window.DetachFromHiddenParent();
    }
    window.SetWindowVisible(true);
    window.RedrawWindow();
    window.ActivateHiddenParent();
    window.ActivateMainWindow();
}

Rect NotificationRectFromTaskbar(const TaskbarWindow& taskbar) {
    Rect rect = taskbar.rect;
    for (const TaskbarChild& child : taskbar.descendants) {
        // With an area of 1600,1040 to 1920,1080, a clock with bottom 1080 and left 1850 moves the
        // right side to 1850; a clock with bottom 1060 moves the top to 1060.
        if (child.className == "TrayNotifyWnd") {
            rect = child.rect;
        } else if (child.className == "TrayClockWClass") {
            // A clock well above the area's bottom sits over the icons, otherwise beside them.
            if (child.rect.bottom < rect.bottom - 5) {
                rect.top = child.rect.bottom;
            } else {
                rect.right = child.rect.left;
            }
            break;
        }
    }
    return rect;
}

Rect NotificationRectFromTaskbarPos(const TaskbarPosition& position) {
    const Rect& rc = position.rect;
    switch (position.edge) {
        case EdgeLeft:
        case EdgeRight:
            return {rc.left, rc.bottom - 100, rc.right, rc.bottom - 16};
        case EdgeTop:
        case EdgeBottom:
            // A bottom bar from 0,1040 to 1920,1080 gives 1820,1040 to 1904,1080.
            return {rc.right - 100, rc.top, rc.right - 16, rc.bottom};
        default:
            return {};
    }
}

Rect NotificationRectFromWorkArea(const Rect& workArea) {
    return {workArea.right - 150, workArea.bottom - 30, workArea.right, workArea.bottom};
}

Rect FindNotificationAreaRect(NotificationAreaSource& source) {
    // A taskbar without known descendants still ends the search, with its whole rectangle.
    if (std::optional<TaskbarWindow> taskbar = source.Taskbar()) {
        return NotificationRectFromTaskbar(*taskbar);
    }
    if (std::optional<TaskbarPosition> position = source.TaskbarPos()) {
        return NotificationRectFromTaskbarPos(*position);
    }
    return NotificationRectFromWorkArea(source.WorkArea());
}

}  // namespace vantrel
