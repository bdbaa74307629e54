// The port list: a combo box whose drop-down list gets a CXTipListBox on its first colour request.
#pragma once

#include "CWnd.h"
#include "CXTipListBox.h"
#include "Win32Api.h"

namespace vantrel::win32 {

class CComboBoxMy : public CWnd {
  public:
    CXTipListBox listBox;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace vantrel::win32
