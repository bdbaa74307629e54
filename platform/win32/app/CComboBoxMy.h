// The port list: a combo box whose drop-down list gets a CXTipListBox on its first colour request.
#pragma once

#include "CXTipListBox.h"
#include "Win32Api.h"

namespace vantrel::win32 {

class CComboBoxMy {
  public:
    CComboBoxMy() = default;
    ~CComboBoxMy();
    CComboBoxMy(const CComboBoxMy&) = delete;
    CComboBoxMy& operator=(const CComboBoxMy&) = delete;

    // Binds the object to the dialog's combo box and takes over its messages.
    void SubclassDlgItem(HWND dialog, int controlId);
    HWND m_hWnd = nullptr;
    CXTipListBox listBox;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC previous_ = nullptr;
};

}  // namespace vantrel::win32
