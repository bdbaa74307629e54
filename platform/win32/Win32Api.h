// The Win32 headers, in the one order that works, for every file of this folder.
#pragma once

// clang-format off
// The core names its virtual keys like the VK_ macros of <windows.h>: it must come first.
#include "keys/KeyEvent.h"
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>
// clang-format on

// Macros of the same names as members of ours.
#undef SubclassWindow
#undef GetProfileInt
#undef WriteProfileInt
