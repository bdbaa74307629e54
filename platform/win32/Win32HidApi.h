// The HID class driver's calls (hid.dll) and the device setup calls (setupapi.dll).
#pragma once

#include "Win32Api.h"

// clang-format off
#include <setupapi.h>
// mingw-w64's HID headers declare C functions without a C++ guard of their own.
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}
// clang-format on
