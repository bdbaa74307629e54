// vantrel: start-up on the Linux desktop — profile, UI language, key sink, then the main window.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "EndOnSignals.h"
#include "KeySinkChoice.h"
#include "LinuxLanguagePlatform.h"
#include "LinuxProfileStore.h"
#include "LinuxSerialPlatform.h"
#include "OwnExecutable.h"
#include "OwnWindowFocus.h"
#include "PortalKeySink.h"
#include "QtMainWindowView.h"
#include "WlrootsKeySink.h"
#include "X11KeySink.h"
#include "keys/TypeReceivedData.h"
#include "tray/TrayMenu.h"

using namespace vantrel;

namespace {
// How long the end waits for a reader still stuck in the key sink after the port closed.
constexpr std::chrono::milliseconds kStuckReaderWait{2000};
// How long that end then waits for the X server to take back the keycodes lent to characters.
constexpr std::chrono::milliseconds kLentKeycodesWait{1000};
// Where the portal offers persistent sessions, the token that spares the user the question.
constexpr const char* kPortalTokenEntry = "PortalRestoreToken";
}  // namespace

int main(int argc, char** argv) {
    LinuxProfileStore profile(LinuxProfileStore::DefaultPath(ExecutableBaseName()));
    const KeySinkRoute route =
        KeySinkRouteFromProfile(profile.GetProfileInt(kProfileSection, kKeySinkEntry, 0));
    // XTest reaches X windows only, so with it the window lives on the same X display; on
    // Wayland the window is a native client like the windows it types into.
    const bool onX11 =
        route == KeySinkRoute::X11 || (route == KeySinkRoute::Automatic && !IsWaylandSession());
    if (onX11 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    // The window hides in the tray; closing a message box then must not end the program.
    app.setQuitOnLastWindowClosed(false);
    // From here on a logout, `kill` or Ctrl+C ends the program as its Exit command does.
    EndOnSignals endOnSignals;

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

    LinuxLanguagePlatform language(LocaleIdFromPosixName(MessagesLocaleName()));
    ApplyUiLanguage(profile, language);
    const UiLanguage texts = language.TextSet();

    // A refused portal session leaves the program running: the message says what to allow, and
    // the next open of the port asks again.
    PortalKeySink* portal = nullptr;
    std::string portalRefusal;
    auto startPortal = [&]() -> ChosenKeySink {
        auto sink = std::make_unique<PortalKeySink>(
            profile.GetProfileText(kProfileSection, kPortalTokenEntry, ""),
            [&profile](const std::string& token) {
                profile.WriteProfileText(kProfileSection, kPortalTokenEntry, token);
            });
        try {
            sink->StartSession();
        } catch (const std::runtime_error& e) {
            portalRefusal = e.what();
        }
        portal = sink.get();
        std::string description = sink->Description();
        return {std::move(sink), std::move(description)};
    };
    ChosenKeySink keys;
    try {
        keys = ChooseKeySink(route, startPortal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel: %s\n", e.what());
        return 1;
    }
    InstallKeySink(*keys.sink);

    KeySinkInUse sinkInUse{keys.description, {}, {}};
    if (portal != nullptr) {
        sinkInUse.beforeOpen = [portal] { portal->StartSession(); };
        sinkInUse.canType = [portal] { return portal->HasSession(); };
    }
    LinuxSerialPlatform serial;
    {
        QtMainWindowView dialog(texts, profile, serial, std::move(sinkInUse), dumpFile);
        endOnSignals.SetEnd([&dialog] { dialog.logic.OnCommand(kCmdExit); });
        if (portal != nullptr) {
            portal->OnSessionEnded([&dialog, portal](const std::string& why) {
                dialog.ShowTypingEnded(portal->DesktopName(), why);
            });
        }
        if (!portalRefusal.empty()) {
            QTimer::singleShot(0, &dialog,
                               [&] { dialog.ShowMessage(portalRefusal, MessageIcon::Stop); });
        }
        // Wayland names no foreground window: the guard against typing into our own window
        // learns from Qt whether one of ours has the focus.
        const auto focusWatch = QObject::connect(
            &app, &QGuiApplication::focusWindowChanged, [&dialog](QWindow* focused) {
                OwnWindowFocus::Set(focused != nullptr ? dialog.logic.window.load() : 0);
            });
        auto* x11 = dynamic_cast<X11KeySink*>(keys.sink.get());
        auto* wlroots = dynamic_cast<WlrootsKeySink*>(keys.sink.get());
        const auto notice = [&dialog] { dialog.PostInputMethodNotice(); };
        if (x11 != nullptr) x11->OnNoDirectInput(notice);
        if (wlroots != nullptr) wlroots->OnNoDirectInput(notice);
        if (portal != nullptr) portal->OnNoDirectInput(notice);
        dialog.Run();
        if (portal != nullptr) portal->OnSessionEnded(nullptr);
        QObject::disconnect(focusWatch);
        dialog.logic.comPort.Close();
        if (!UninstallKeySink(kStuckReaderWait)) {
            // A reader still inside the key sink uses the sink and the window: tearing them down
            // under it would crash; the process ends as it is instead.
            std::fprintf(stderr, "vantrel: the key sink does not return; ending at once\n");
            std::fflush(stderr);
            if (x11 != nullptr) x11->ReturnLentKeycodesWithoutLock(kLentKeycodesWait);
            std::_Exit(0);
        }
        if (x11 != nullptr) x11->OnNoDirectInput(nullptr);
        if (wlroots != nullptr) wlroots->OnNoDirectInput(nullptr);
        if (portal != nullptr) portal->OnNoDirectInput(nullptr);
    }  // the dialog's end closes an open port and removes the tray icon
    return 0;
}
