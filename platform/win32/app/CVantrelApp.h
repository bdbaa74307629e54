// The application object: start-up, the profile and the UI language, then the main dialog.
#pragma once

#include "Win32Api.h"

namespace vantrel::win32 {

class CVantrelApp {
  public:
    // Runs the whole program; FALSE in every case, since nothing runs after the main dialog.
    BOOL InitInstance(HINSTANCE instance);
};

}  // namespace vantrel::win32
