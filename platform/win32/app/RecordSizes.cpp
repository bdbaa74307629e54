// The 32-bit build checks the platform records against the sizes the program was designed with.
#include "Win32Api.h"

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(NOTIFYICONDATAW) == 956, "NOTIFYICONDATAW in its newest layout");
static_assert(sizeof(TOOLINFOW) == 48, "TOOLINFOW with lpReserved");
static_assert(sizeof(APPBARDATA) == 36, "APPBARDATA");
static_assert(sizeof(DCB) == 28, "DCB");
static_assert(sizeof(OSVERSIONINFOEXW) == 284, "OSVERSIONINFOEXW");
#endif
