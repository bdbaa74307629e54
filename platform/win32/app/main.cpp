// The program's entry point: the one application object runs everything.
#include "CVantrelApp.h"
#include "Win32Api.h"

namespace {
vantrel::win32::CVantrelApp theApp;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    if (vantrel::win32::CVantrelApp::IsUninstallCall(commandLine)) {
        return theApp.ForgetSessionStart() ? 0 : 1;
    }
    theApp.InitInstance(instance);
    return 0;
}
