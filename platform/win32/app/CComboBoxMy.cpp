// CComboBoxMy: the colour request of the drop-down list is the first moment its window is known.
#include "CComboBoxMy.h"

namespace vantrel::win32 {

LRESULT CComboBoxMy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT brush = Default(message, wParam, lParam);
    if (message == WM_CTLCOLORLISTBOX && listBox.logic.OnColorRequest(kColorTypeListBox)) {
        listBox.SubclassWindow(reinterpret_cast<HWND>(lParam), m_hWnd);
    }
    return brush;
}

}  // namespace vantrel::win32
