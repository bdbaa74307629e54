// vantrel: start-up on the Linux desktop — profile, UI language, key sink, then the main window.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "IniProfileStore.h"
#include "LinuxLanguage.h"
#include "QtMainWindow.h"
#include "QtNotificationArea.h"
#include "XTestKeySink.h"
#include "app/CVantrelDlg.h"
#include "keys/TypeReceivedData.h"

using namespace vantrel;

int main(int argc, char** argv) {
    // The key sink speaks X11, so the window must live on the same X display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // The window hides in the tray; closing a message box then must not end the program.
    app.setQuitOnLastWindowClosed(false);

    std::string dumpFile;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--dump-ui" && i + 1 < args.size()) {
            dumpFile = args[++i].toStdString();
        } else {
            std::fprintf(stderr, "usage: vantrel [--dump-ui FILE]\n");
            return 2;
        }
    }

    IniProfileStore profile(IniProfileStore::DefaultPath(ExecutableBaseName()));
    LinuxLanguage language(LocaleIdFromPosixName(MessagesLocaleName()));
    ApplyUiLanguage(profile, language);
    const UiLanguage texts = language.TextSet();

    std::unique_ptr<XTestKeySink> keys;
    try {
        keys = std::make_unique<XTestKeySink>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel: %s\n", e.what());
        return 1;
    }
    InstallKeyPlatform(*keys);

    CVantrelDlg* dialog = nullptr;
    QtMainWindow* window = nullptr;
    QtNotificationArea area(texts, [&](std::uint32_t command) {
        if (dialog != nullptr) window->Dispatch([&] { dialog->OnCommand(command); });
    });
    QtMainWindow mainWindow(texts, area);
    window = &mainWindow;
    mainWindow.SetDumpFile(dumpFile);
    {
        CVantrelDlg dlg(mainWindow, profile, area);
        dialog = &dlg;
        mainWindow.SetDialog(&dlg);
        dlg.AttachSettings(mainWindow);
        area.SetTray(&dlg.trayIcon);
        mainWindow.Run();
        area.SetTray(nullptr);
        dialog = nullptr;
    }  // the dialog's end closes an open port and removes the tray icon
    return 0;
}
