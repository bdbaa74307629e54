// When the port list's drop-down shows a tool tip over an item too wide for it, and when not.
#pragma once

#include <cstdint>
#include <string>

#include "app/Geometry.h"

namespace vantrel {

// Sent to the notify window when the hovered item changes (WM_USER + 200).
inline constexpr std::uint32_t kTipHoverNotification = 1224;
inline constexpr std::uint32_t kTipTimerId = 1;
inline constexpr std::uint32_t kTipTimerMilliseconds = 80;
inline constexpr int kColorTypeListBox = 2;  // CTLCOLOR_LISTBOX

struct ItemHit {
    std::int32_t index = 0;  // the nearest item
    bool outside = false;    // the point lies on no item
};

// The drop-down list and its tip window as the platform has them.
class TipListPlatform {
  public:
    virtual ~TipListPlatform() = default;

    // Queries
    virtual Rect ClientRect() = 0;
    virtual ItemHit ItemFromPoint(Point client) = 0;
    virtual Rect ItemScreenRect(std::int32_t index) = 0;
    virtual std::string ItemText(std::int32_t index) = 0;
    // Width of the text in the list's font, in pixels.
    virtual std::int32_t TextWidth(const std::string& text) = 0;
    // The pointer's position in the list's client coordinates.
    virtual Point CursorClientPos() = 0;
    virtual bool ListVisible() = 0;

    // Commands
    // Puts the text into the tip, places its top-left corner at the point and shows it.
    virtual void ShowTip(const std::string& text, Point screen) = 0;
    virtual void HideTip() = 0;
    virtual void StartTimer(std::uint32_t id, std::uint32_t milliseconds) = 0;
    virtual void StopTimer(std::uint32_t id) = 0;
    // Sends kTipHoverNotification to the notify window, if there is one.
    virtual void Notify(std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

class TipListLogic {
  public:
    // A colour request of the combo box's children. True exactly once, for the first request
    // from a list box: the platform then attaches the list and creates the tip window.
    bool OnColorRequest(int colorType);
    bool Attached() const { return attached_; }

    void OnMouseMove(TipListPlatform& list, Point client);
    void OnTimer(TipListPlatform& list, std::uint32_t timerId);
    void OnShowWindow(TipListPlatform& list, bool shown);

    // The item the tip was last decided for; -1 while the pointer is on no item.
    std::int32_t lastItem = -1;

  private:
    bool attached_ = false;
};

}  // namespace vantrel
