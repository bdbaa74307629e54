// CVantrelApp::InitInstance: common controls, profile key, UI language, then the main dialog as
// the main window until it ends.
#include "CVantrelApp.h"

#include "AppContext.h"
#include "Win32Api.h"
#include "Win32KeySink.h"
#include "Win32LanguagePlatform.h"
#include "Win32MainWindowView.h"
#include "Win32ProfileStore.h"
#include "keys/TypeReceivedData.h"

namespace vantrel::win32 {
namespace {

constexpr const wchar_t* kRegistryKey = L"MarloVantrel";

LANGID ResourceLanguage(UiLanguage language) {
    switch (language) {
        case UiLanguage::Simplified:
            return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
        case UiLanguage::Traditional:
            return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_HONGKONG);
        case UiLanguage::English:
            break;
    }
    return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

}  // namespace

BOOL CVantrelApp::InitInstance(HINSTANCE instance) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    // The About box's link control is not among the classic classes.
    controls.dwICC = ICC_LINK_CLASS;
    InitCommonControlsEx(&controls);

    AppContext& app = App();
    app.instance = instance;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    app.name = BaseNameOf(path);

    Win32ProfileStore profile(kRegistryKey, app.name);
    Win32LanguagePlatform language;
    ApplyUiLanguage(profile, language);
    // The thread locale now names the language; the resources are taken in it explicitly.
    app.resources = Resources(instance, ResourceLanguage(TextSetFor(::GetThreadLocale())));

    static Win32KeySink keys;
    InstallKeySink(keys);

    {
        // The dialog registers itself as the main window when its window exists; whatever way
        // it ends, the program ends after it.
        Win32MainWindowView dialog(profile);
        dialog.DoModal();
    }
    app.mainWindow = nullptr;
    return FALSE;
}

}  // namespace vantrel::win32
