// The WM_IME_CONTROL requests for an IME's open status, which mingw-w64's imm.h leaves out.
#pragma once

// clang-format off
#include "Win32Api.h"
#include <imm.h>
// clang-format on

namespace vantrel {

// wParam of WM_IME_CONTROL, sent to a thread's default IME window.
inline constexpr WPARAM kImcGetOpenStatus = 0x0005;
inline constexpr WPARAM kImcSetOpenStatus = 0x0006;

}  // namespace vantrel
