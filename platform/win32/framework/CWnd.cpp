// CWnd: the object of a window is found through one window property, whoever created the window;
// an exception that escapes a handler is shown, not thrown through the system's frames.
#include "CWnd.h"

#include <exception>

#include "AppContext.h"
#include "Utf8.h"

namespace vantrel::win32 {
namespace {
// Routes window messages to C++ objects. A window property holds the object's pointer: Attach sets
// it, FromHandle reads it and Detach removes it. Procedure, put in place by subclassing or by
// registering a class, looks the object up and calls its virtual WindowProc, which falls back to
// Default: the previous procedure if there is one, else DefWindowProcW. WM_NCDESTROY ends the
// binding.
constexpr const wchar_t* kObjectProperty = L"VantrelWindowObject";
}

CWnd::~CWnd() {
    // A handle whose window is already gone is left alone.
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) Detach();
}

CWnd* CWnd::FromHandle(HWND window) {
    return window != nullptr ? static_cast<CWnd*>(GetPropW(window, kObjectProperty)) : nullptr;
}

void CWnd::Attach(HWND window) {
    m_hWnd = window;
    SetPropW(window, kObjectProperty, this);
}

HWND CWnd::Detach() {
    const HWND window = m_hWnd;
    if (window == nullptr) return nullptr;
    // Must come before m_hWnd is cleared, as it writes the old procedure back through that handle.
    RestoreProcedure();
    RemovePropW(window, kObjectProperty);
    m_hWnd = nullptr;
    return window;
}

bool CWnd::SubclassWindow(HWND window) {
    if (window == nullptr) return false;
    m_hWnd = window;
    // m_hWnd is already set for the override, but FromHandle does not find the object yet.
    PreSubclassWindow();
    Attach(window);
    // Swapped only after Attach, so that Procedure finds the object from its first message on.
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::Procedure)));
    return true;
}

bool CWnd::SubclassDlgItem(HWND dialog, int controlId) {
    return SubclassWindow(GetDlgItem(dialog, controlId));
}

bool CWnd::CreateOwnWindow(const wchar_t* className, DWORD style, HWND parent) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &CWnd::Procedure;
    windowClass.hInstance = App().instance;
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);  // a second registration fails harmlessly
    previous_ = nullptr;
    return CreateWindowExW(0, className, L"", style, 0, 0, 0, 0, parent, nullptr, App().instance,
                           this) != nullptr;
}

void CWnd::RestoreProcedure() {
    if (previous_ == nullptr) return;
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    previous_ = nullptr;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    if (previous_ != nullptr) return CallWindowProcW(previous_, m_hWnd, message, wParam, lParam);
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

void CWnd::OnNcDestroyed() {
    Detach();
    PostNcDestroy();
}

LRESULT CALLBACK CWnd::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && FromHandle(hwnd) == nullptr) {
        // A window of our own class: its object came with the creation.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create->lpCreateParams != nullptr)
            static_cast<CWnd*>(create->lpCreateParams)->Attach(hwnd);
    }
    CWnd* self = FromHandle(hwnd);
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    try {
        result = self->WindowProc(message, wParam, lParam);
    } catch (const std::exception& e) {
        ReportException(hwnd, e.what());
    }
    // Comes after WindowProc, even one that threw, as the handler still needs m_hWnd. Nothing
    // touches the object afterwards, so a PostNcDestroy override may delete it.
    if (message == WM_NCDESTROY) self->OnNcDestroyed();
    return result;
}

void ReportException(HWND owner, const std::string& text) {
    MessageBoxW(owner, Widen(text).c_str(), App().name.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace vantrel::win32
