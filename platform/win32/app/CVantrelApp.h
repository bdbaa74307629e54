// The application object: start-up, the profile and the UI language, then the main dialog.
#pragma once

#include "Win32Api.h"

namespace vantrel::win32 {

class CVantrelApp {
  public:
    // Runs the whole program; FALSE in every case, since nothing runs after the main dialog.
    BOOL InitInstance(HINSTANCE instance);

    // The uninstaller starts the program with "--forget-session-start" just before it removes
    // the file: no window then, only the start-with-session value is removed if it is ours.
    static bool IsUninstallCall(const wchar_t* commandLine);
    bool ForgetSessionStart();

  private:
    // The name the profile and the Run value go by: the executable's base name.
    static void NameAfterExecutable();
};

}  // namespace vantrel::win32
