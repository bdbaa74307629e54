// The About box: the program's name and version and a link to the maker's web site.
#pragma once

#include "CDialog.h"
#include "MessageTable.h"

namespace vantrel::win32 {

class CAboutDlg : public CDialog {
  public:
    explicit CAboutDlg(HWND parent);

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    bool OnLinkClick(WPARAM wParam, LPARAM lParam, LRESULT& result);

    static const MessageEntry<CAboutDlg> messageMap[2];
};

}  // namespace vantrel::win32
