// The one window base: binds an object to a window, takes over a window's procedure and hands
// each message to the object.
#pragma once

#include <string>

#include "Win32Api.h"

namespace vantrel::win32 {

class CWnd {
  public:
    CWnd() = default;
    // A window still bound is unbound, and gets its own procedure back.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object bound to a window by Attach, SubclassWindow or CreateOwnWindow; null for none.
    static CWnd* FromHandle(HWND window);

    // Binds the object to the window; its messages keep their procedure (a dialog's own
    // dispatching, for one).
    void Attach(HWND window);
    // Unbinds the object and gives a subclassed window its own procedure back; the window it
    // was bound to.
    HWND Detach();
    // Binds the object and takes over the window's messages: WindowProc sees each one first and
    // Default hands it to the window's previous procedure. False when there is no window.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(HWND dialog, int controlId);
    // Creates a window of a class of this program whose every message, from the first, goes to
    // WindowProc; Default is DefWindowProcW for it.
    bool CreateOwnWindow(const wchar_t* className, DWORD style, HWND parent);

    HWND m_hWnd = nullptr;

  protected:
    // Called on the bound window before its procedure is taken over.
    virtual void PreSubclassWindow() {}
    // Every message of a subclassed or own window; the default passes it on.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message's processing without this object.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // The window is gone and the object unbound; the object still exists.
    virtual void PostNcDestroy() {}
    // The window's last message: unbinds the object, then PostNcDestroy.
    void OnNcDestroyed();

  private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RestoreProcedure();

    WNDPROC previous_ = nullptr;
};

// Shows an exception that escaped a message handler: its text, the stop icon, OK.
void ReportException(HWND owner, const std::string& text);

}  // namespace vantrel::win32
