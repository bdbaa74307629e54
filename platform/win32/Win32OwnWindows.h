// Whether the foreground window is one of the program's own, whichever of them it is.
#pragma once

namespace vantrel {

// Every window the program shows (the main window, the settings window, the About box, the
// search window, a message box) belongs to its process, so the process that owns the foreground
// window tells them all from the windows readings are meant for.
class Win32OwnWindows {
  public:
    static bool InForeground();
};

}  // namespace vantrel
