// vantrel: start-up on the Linux desktop — profile, UI language, key sink, then the main window.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "LinuxLanguagePlatform.h"
#include "LinuxProfileStore.h"
#include "QtMainWindowView.h"
#include "QtNotificationArea.h"
#include "X11KeySink.h"
#include "app/CVantrelDlg.h"
#include "keys/TypeReceivedData.h"

using namespace vantrel;

namespace {
// How long the end waits for a reader still stuck in the key sink after the port closed.
constexpr std::chrono::milliseconds kStuckReaderWait{2000};
}  // namespace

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

    LinuxProfileStore profile(LinuxProfileStore::DefaultPath(ExecutableBaseName()));
    LinuxLanguagePlatform language(LocaleIdFromPosixName(MessagesLocaleName()));
    ApplyUiLanguage(profile, language);
    const UiLanguage texts = language.TextSet();

    std::unique_ptr<X11KeySink> keys;
    try {
        keys = std::make_unique<X11KeySink>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel: %s\n", e.what());
        return 1;
    }
    InstallKeySink(*keys);

    CVantrelDlg* dialog = nullptr;
    QtMainWindowView* window = nullptr;
    QtNotificationArea area(texts, [&](std::uint32_t command) {
        if (dialog != nullptr) window->Dispatch([&] { dialog->OnCommand(command); });
    });
    QtMainWindowView mainWindow(texts, area);
    window = &mainWindow;
    mainWindow.SetDumpFile(dumpFile);
    {
        CVantrelDlg dlg(mainWindow, profile, area);
        dialog = &dlg;
        mainWindow.SetDialog(&dlg);
        dlg.AttachSettings(mainWindow);
        area.SetTray(&dlg.trayIcon);
        mainWindow.Run();
        dlg.comPort.Close();
        if (!UninstallKeySink(kStuckReaderWait)) {
            // A reader still inside the key sink uses the sink and the window: tearing them down
            // under it would crash; the process ends as it is instead.
            std::fprintf(stderr, "vantrel: the key sink does not return; ending at once\n");
            std::fflush(stderr);
            std::_Exit(0);
        }
        area.SetTray(nullptr);
        dialog = nullptr;
    }  // the dialog's end closes an open port and removes the tray icon
    return 0;
}
