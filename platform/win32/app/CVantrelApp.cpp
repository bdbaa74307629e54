// CVantrelApp::InitInstance: common controls, profile key, UI language, then the main dialog as
// the main window until it ends.
#include "CVantrelApp.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "AppContext.h"
#include "Win32Api.h"
#include "Win32DirectInput.h"
#include "Win32KeySink.h"
#include "Win32LanguagePlatform.h"
#include "Win32MainWindowView.h"
#include "Win32ProfileStore.h"
#include "Win32SerialPlatform.h"
#include "Win32SettingsPlatform.h"
#include "app/Profile.h"
#include "keys/TypeReceivedData.h"

namespace vantrel::win32 {
namespace {

constexpr const wchar_t* kRegistryKey = L"MarloVantrel";
// The argument the uninstaller starts the program with (see vantrel.wxs).
constexpr const wchar_t* kUninstallArgument = L"--forget-session-start";
// How long the end waits for a reader still stuck in the key sink after the port closed.
constexpr std::chrono::milliseconds kStuckReaderWait{2000};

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

// The thread's user-interface language; the user's default where the thread call does not
// exist (before Windows Vista) or names none.
LANGID UserInterfaceLanguage() {
    using GetThreadUILanguageFn = LANGID(WINAPI*)();
    LANGID language = 0;
    if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
        const auto get = reinterpret_cast<GetThreadUILanguageFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "GetThreadUILanguage")));
        if (get != nullptr) language = get();
    }
    return language != 0 ? language : GetUserDefaultUILanguage();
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
    NameAfterExecutable();

    Win32ProfileStore profile(kRegistryKey, app.name);
    Win32LanguagePlatform language;
    ApplyUiLanguage(profile, language);
    // The resources are taken explicitly in the language the rule and the platform choose.
    const std::int32_t stored =
        profile.GetProfileInt(kProfileSection, kLanguageEntry, kLanguageDefault);
    app.resources = Resources(instance, ResourceLanguage(ResourceTextSet(
                                            stored, ::GetThreadLocale(), UserInterfaceLanguage())));

    std::atomic<Win32MainWindowView*> view{nullptr};
    Win32DirectInput directInput(profile, [&view] {
        if (Win32MainWindowView* shown = view.load()) shown->PostImeNotClosed();
    });
    directInput.RestoreAfterEarlierRun();
    static Win32KeySink keys;
    keys.UseDirectInput(&directInput);
    InstallKeySink(keys);

    {
        // The dialog registers itself as the main window when its window exists; whatever way
        // it ends, the program ends after it.
        Win32SerialPlatform serial;
        Win32MainWindowView dialog(profile, serial);
        view = &dialog;
        dialog.DoModal();
        dialog.logic.comPort.Close();
        // A reader still inside the key sink uses it and the window: tearing them down under
        // it would crash; the process ends as it is instead (the next start opens the IME
        // again that it left closed).
        if (!UninstallKeySink(kStuckReaderWait)) std::_Exit(0);
        view = nullptr;
    }
    keys.UseDirectInput(nullptr);
    app.mainWindow = nullptr;
    return FALSE;
}

void CVantrelApp::NameAfterExecutable() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    App().name = BaseNameOf(path);
}

bool CVantrelApp::IsUninstallCall(const wchar_t* commandLine) {
    if (commandLine == nullptr) return false;
    std::wstring text(commandLine);
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return false;
    text = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
    return text == kUninstallArgument;
}

bool CVantrelApp::ForgetSessionStart() {
    NameAfterExecutable();
    // Nobody sees a message during an uninstall: the exit code tells the installer's log.
    std::string error;
    return Win32SettingsPlatform::ForgetStartWithSession(error);
}

}  // namespace vantrel::win32
