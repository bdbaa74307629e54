// Hiding the main window in the notification area and bringing it back, and where that area is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Geometry.h"

namespace vantrel {

// The window operations of hiding and restoring, implemented by the platform's main window.
class TrayWindowPlatform {
  public:
    virtual ~TrayWindowPlatform() = default;

    // Whether the user has the minimize and restore animation switched on.
    virtual bool MinimizeAnimationOn() = 0;
    virtual Rect MainWindowRect() = 0;
    // Where the notification area is on the screen (see FindNotificationAreaRect).
    virtual Rect NotificationAreaRect() = 0;
    virtual void DrawCaptionAnimation(const Rect& from, const Rect& to) = 0;
    // Takes the window out of the task list by giving it the hidden parent, created on first
    // need. False when that parent could not be created; the window keeps its parent then.
    virtual bool AttachToHiddenParent() = 0;
    // Makes the window top-level again.
    virtual void DetachFromHiddenParent() = 0;
    // Sets or clears the window's visible bit, nothing else.
    virtual void SetWindowVisible(bool visible) = 0;
    // Repaints the window with its frame and children at once.
    virtual void RedrawWindow() = 0;
    // Activates the hidden parent if its window exists.
    virtual void ActivateHiddenParent() = 0;
    // Activates the main window and brings it to the foreground.
    virtual void ActivateMainWindow() = 0;
    // The platform's ordinary minimize, for when there is no tray icon to come back from.
    virtual void MinimizeWindow() = 0;
};

class TrayWindowState {
  public:
    // Hides the window in the tray; with no tray icon it is minimized normally instead, so that
    // it stays reachable.
    void HideToTray(TrayWindowPlatform& window, bool trayIconExists);
    // Shows the window again; does nothing unless it is in the tray.
    void RestoreFromTray(TrayWindowPlatform& window);

    bool minimizedToTray = false;
};

// A descendant window of the taskbar, in the order the platform enumerates them.
struct TaskbarChild {
    std::string className;
    Rect rect;
};

struct TaskbarWindow {
    Rect rect;
    std::vector<TaskbarChild> descendants;
};

// ABE_* edges of the taskbar position.
enum TaskbarEdge : std::uint32_t { EdgeLeft = 0, EdgeTop = 1, EdgeRight = 2, EdgeBottom = 3 };

struct TaskbarPosition {
    std::uint32_t edge = EdgeBottom;
    Rect rect;
};

// The three places the platform can ask, in the order they are tried.
class NotificationAreaSource {
  public:
    virtual ~NotificationAreaSource() = default;

    // The taskbar window ("Shell_TrayWnd") with its descendants, if there is one.
    virtual std::optional<TaskbarWindow> Taskbar() = 0;
    // The taskbar's edge and rectangle, if the shell answers.
    virtual std::optional<TaskbarPosition> TaskbarPos() = 0;
    virtual Rect WorkArea() = 0;
};

// The icons' part of the taskbar: the last "TrayNotifyWnd" met, cut at the first
// "TrayClockWClass" (at its bottom when it sits more than 5 pixels above, else at its left).
Rect NotificationRectFromTaskbar(const TaskbarWindow& taskbar);
// A strip 100 to 16 pixels from the bar's bottom (vertical bar) or right end (horizontal bar);
// all zeros for an unknown edge.
Rect NotificationRectFromTaskbarPos(const TaskbarPosition& position);
// A 150 by 30 rectangle in the work area's bottom-right corner.
Rect NotificationRectFromWorkArea(const Rect& workArea);
// Tries the taskbar window, then the taskbar position, then the work area.
Rect FindNotificationAreaRect(NotificationAreaSource& source);

}  // namespace vantrel
