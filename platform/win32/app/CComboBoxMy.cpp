// CComboBoxMy: the colour request of the drop-down list is the first moment its window is known.
#include "CComboBoxMy.h"

namespace vantrel::win32 {
namespace {
constexpr const wchar_t* kSelfProperty = L"VantrelComboBox";
}

CComboBoxMy::~CComboBoxMy() {
    if (m_hWnd != nullptr && IsWindow(m_hWnd) && previous_ != nullptr) {
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(m_hWnd, kSelfProperty);
    }
}

void CComboBoxMy::SubclassDlgItem(HWND dialog, int controlId) {
    m_hWnd = GetDlgItem(dialog, controlId);
    if (m_hWnd == nullptr) return;
    SetPropW(m_hWnd, kSelfProperty, this);
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CComboBoxMy::WindowProc)));
}

LRESULT CALLBACK CComboBoxMy::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CComboBoxMy*>(GetPropW(hwnd, kSelfProperty));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT brush = CallWindowProcW(self->previous_, hwnd, message, wParam, lParam);
    if (message == WM_CTLCOLORLISTBOX && self->listBox.logic.OnColorRequest(kColorTypeListBox)) {
        self->listBox.SubclassWindow(reinterpret_cast<HWND>(lParam), hwnd);
    }
    return brush;
}

}  // namespace vantrel::win32
