// CXTipListBox: the platform half of the tool-tip list; when to show what is the core's.
#include "CXTipListBox.h"

#include "Utf8.h"
#include "Win32Api.h"

namespace vantrel::win32 {
// Answers TipListLogic's questions about the list box and carries out its orders on a tracking
// tool tip. WindowProc hands mouse moves, timer ticks and show changes to the logic together with
// this object, through which the logic reaches the list's geometry, texts and timers. The tip
// window is created while the list is being subclassed, so ShowTip and HideTip have something to
// act on only after that. Notify sends nothing until notifyWindow_ is set.
void CXTipListBox::SubclassWindow(HWND list, HWND notifyWindow) {
    CWnd::SubclassWindow(list);
    notifyWindow_ = notifyWindow;
}

void CXTipListBox::PreSubclassWindow() {
    tipWindow_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    toolInfo_ = TOOLINFOW{};
    toolInfo_.cbSize = sizeof toolInfo_;
    // With TTF_TRACK the tip appears and moves only on the TTM_TRACK messages of ShowTip and
    // HideTip, not by hovering. TTF_TRANSPARENT passes mouse messages through to the list, so
    // WM_MOUSEMOVE keeps arriving while the tip covers an item.
    toolInfo_.uFlags = TTF_TRACK | TTF_TRANSPARENT;
    toolInfo_.hwnd = m_hWnd;
    toolInfo_.uId = 0;
    SendMessageW(tipWindow_, TTM_SETMAXTIPWIDTH, 0, 0x7FFF);
    SendMessageW(tipWindow_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo_));
    SendMessageW(tipWindow_, TTM_SETTIPBKCOLOR, GetSysColor(COLOR_HIGHLIGHT), 0);
    SendMessageW(tipWindow_, TTM_SETTIPTEXTCOLOR, GetSysColor(COLOR_HIGHLIGHTTEXT), 0);
    RECT margin{0, -1, 0, -1};
    SendMessageW(tipWindow_, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    // The tip draws in the list's own font, the one TextWidth measures with, so the measured width
    // holds for the tip too.
    SendMessageW(tipWindow_, WM_SETFONT, SendMessageW(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    const LONG style = GetWindowLongW(tipWindow_, GWL_STYLE);
    SetWindowLongW(tipWindow_, GWL_STYLE, style & ~WS_BORDER);
}

Rect CXTipListBox::ClientRect() {
    RECT r{};
    GetClientRect(m_hWnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

ItemHit CXTipListBox::ItemFromPoint(Point client) {
    // The low word is the index of the nearest item; a nonzero high word says the point is outside
    // the client area, so an index alone is no proof of a hit.
    const LRESULT answer =
        SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    return {static_cast<std::int32_t>(LOWORD(answer)), HIWORD(answer) != 0};
}

Rect CXTipListBox::ItemScreenRect(std::int32_t index) {
    RECT r{};
    SendMessageW(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    POINT topLeft{r.left, r.top};
    POINT bottomRight{r.right, r.bottom};
    ClientToScreen(m_hWnd, &topLeft);
    ClientToScreen(m_hWnd, &bottomRight);
    // In a mirrored window client x grows to the left, so the converted corners come out reversed:
    // client x 0 may land at screen 700 and x 200 at 500. The swap restores left 500, right 700.
    if ((GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        std::swap(topLeft.x, bottomRight.x);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

std::string CXTipListBox::ItemText(std::int32_t index) {
    const LRESULT length = SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes: "COM3" reports 4,
    // needs 5, and is cut back to 4 afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return Narrow(text);
}

std::int32_t CXTipListBox::TextWidth(const std::string& text) {
    const std::wstring wide = Widen(text);
    const HDC dc = GetDC(m_hWnd);
    // A fresh DC holds the system font, which would give other widths; the previous font goes back
    // in before the DC is released.
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);
    return extent.cx;
}

Point CXTipListBox::CursorClientPos() {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(m_hWnd, &p);
    return {p.x, p.y};
}

bool CXTipListBox::ListVisible() {
    // Tests the list's own style bit; IsWindowVisible would also depend on its parents.
    return (GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

void CXTipListBox::ShowTip(const std::string& text, Point screen) {
    // toolInfo_ keeps a pointer to this text and HideTip sends the structure again, so the text
    // lives in a member rather than a local.
    tipText_ = Widen(text);
    toolInfo_.lpszText = tipText_.data();
    SendMessageW(tipWindow_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&toolInfo_));
    SendMessageW(tipWindow_, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    SendMessageW(tipWindow_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&toolInfo_));
}

void CXTipListBox::HideTip() {
    SendMessageW(tipWindow_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&toolInfo_));
}

void CXTipListBox::StartTimer(std::uint32_t id, std::uint32_t milliseconds) {
    SetTimer(m_hWnd, id, milliseconds, nullptr);
}

void CXTipListBox::StopTimer(std::uint32_t id) {
    KillTimer(m_hWnd, id);
}

void CXTipListBox::Notify(std::uintptr_t wParam, std::intptr_t lParam) {
    if (notifyWindow_ != nullptr)
        SendMessageW(notifyWindow_, kTipHoverNotification, wParam, lParam);
}

LRESULT CXTipListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            // The GET_ macros keep the sign: with the mouse captured, x can be -5, which LOWORD
            // would turn into 65531.
            logic.OnMouseMove(*this, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            break;
        case WM_TIMER:
            logic.OnTimer(*this, static_cast<std::uint32_t>(wParam));
            return 0;
        case WM_SHOWWINDOW: {
            const LRESULT result = Default(message, wParam, lParam);
            logic.OnShowWindow(*this, wParam != FALSE);
            return result;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace vantrel::win32
