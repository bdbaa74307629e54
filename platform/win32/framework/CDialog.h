// A modal dialog from a template in the UI language, with its own modal loop, a message table
// and the catching of exceptions that escape a handler.
#pragma once

#include <string>

#include "CWnd.h"
#include "Win32Api.h"

namespace vantrel::win32 {

class CDialog : public CWnd {
  public:
    CDialog(UINT templateId, HWND parent);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Creates the window, disables the parent and runs the loop until EndDialog; the window is
    // destroyed before this returns. -1 when the window could not be created.
    INT_PTR DoModal();
    void EndDialog(int result);

  protected:
    virtual BOOL OnInitDialog();
    // The class's message table; true when handled, with `result` as the dialog's answer.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The text of the dialog's control, in UTF-8.
    std::string ItemText(int control) const;
    // Messages seen before they are dispatched; true when the message is used up.
    virtual BOOL PreTranslateMessage(MSG* msg);

  private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    HWND parent_;
    bool ended_ = false;
    int result_ = IDCANCEL;
};

}  // namespace vantrel::win32
