// The drop-down list of the port list: a tool tip laid over an item too wide to show in full.
#pragma once

#include <string>

#include "CWnd.h"
#include "Win32Api.h"
#include "controls/TipListLogic.h"

namespace vantrel::win32 {

class CXTipListBox : public CWnd, public TipListPlatform {
  public:
    // Takes over the list's messages and creates the tip window over it; hover notifications go
    // to `notifyWindow`.
    void SubclassWindow(HWND list, HWND notifyWindow);
    HWND TipWindow() const { return tipWindow_; }

    Rect ClientRect() override;
    ItemHit ItemFromPoint(Point client) override;
    Rect ItemScreenRect(std::int32_t index) override;
    std::string ItemText(std::int32_t index) override;
    std::int32_t TextWidth(const std::string& text) override;
    Point CursorClientPos() override;
    bool ListVisible() override;
    void ShowTip(const std::string& text, Point screen) override;
    void HideTip() override;
    void StartTimer(std::uint32_t id, std::uint32_t milliseconds) override;
    void StopTimer(std::uint32_t id) override;
    void Notify(std::uintptr_t wParam, std::intptr_t lParam) override;

    TipListLogic logic;

  protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND notifyWindow_ = nullptr;
    HWND tipWindow_ = nullptr;
    TOOLINFOW toolInfo_{};
    std::wstring tipText_;  // the tip keeps its own copy once the update has returned
};

}  // namespace vantrel::win32
