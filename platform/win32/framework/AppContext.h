// What the whole process shares: its module, its name, its resources, its main window.
#pragma once

#include <atomic>
#include <string>

#include "Resources.h"
#include "Win32Api.h"

namespace vantrel::win32 {

struct AppContext {
    HINSTANCE instance = nullptr;
    // The executable's file name without folder and last extension: the profile's key and the
    // caption of message boxes that bring none of their own.
    std::wstring name;
    Resources resources;
    // The window that tray commands go to while the main dialog runs.
    std::atomic<HWND> mainWindow{nullptr};
};

AppContext& App();

// The executable's base name, from its path.
std::wstring BaseNameOf(const std::wstring& path);

}  // namespace vantrel::win32
