// The window that says the log of readings cannot be written: shown without taking the focus.
#pragma once

#include <string>

#include "Win32Api.h"

namespace vantrel::win32 {

// The readings keep being typed into the window the user works in while this one is shown, so
// it never activates itself: no modal box, no focus given to its button. One at a time.
class Win32LogProblemWindow {
  public:
    Win32LogProblemWindow() = default;
    ~Win32LogProblemWindow();
    Win32LogProblemWindow(const Win32LogProblemWindow&) = delete;
    Win32LogProblemWindow& operator=(const Win32LogProblemWindow&) = delete;

    // Shows `text`; a window already shown takes the new text instead of a second window.
    void Show(const std::string& text);
    // The keyboard for the window once the user has clicked into it; true when used up.
    bool PreTranslateMessage(MSG* msg);
    void Close();
    HWND window() const { return window_; }

  private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Create();
    // Sizes the text, the icon, the button and the window to the text in the dialog's font.
    void FitTo(const std::wstring& text);

    HWND window_ = nullptr;
};

}  // namespace vantrel::win32
