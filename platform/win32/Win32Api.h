// The Win32 headers, in the one order that works, for every file of this folder.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>
// clang-format on

// Macros of the same names as members of ours.
#undef SubclassWindow
#undef GetProfileInt
#undef WriteProfileInt
