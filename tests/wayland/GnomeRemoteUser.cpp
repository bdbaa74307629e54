// Plays the user at a headless GNOME: presses keys through mutter's own remote-desktop
// interface, which any client of the session bus may use without being asked. Presses each chord
// of its arguments ("Tab", "space", "Alt+s") in turn; says why on standard error and ends with 1
// when one cannot be pressed.
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const QString kService = "org.gnome.Mutter.RemoteDesktop";
const QString kSession = "org.gnome.Mutter.RemoteDesktop.Session";

QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                  const QList<QVariant>& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

// A keysym name, or "Alt"/"Ctrl"/"Shift" for the left one.
std::uint32_t Keysym(QString name) {
    if (name == "Alt") name = "Alt_L";
    if (name == "Ctrl") name = "Control_L";
    if (name == "Shift") name = "Shift_L";
    return xkb_keysym_from_name(name.toUtf8().constData(), XKB_KEYSYM_NO_FLAGS);
}

// Presses the chord's keys in order and releases them in reverse; the error, or empty.
QString Press(const QString& session, const QString& chord) {
    QList<std::uint32_t> keysyms;
    for (const QString& name : chord.split('+')) {
        const std::uint32_t keysym = Keysym(name);
        if (keysym == XKB_KEY_NoSymbol) return "no keysym \"" + name + "\"";
        keysyms << keysym;
    }
    for (int i = 0; i < 2 * keysyms.size(); ++i) {
        const bool press = i < keysyms.size();
        const std::uint32_t keysym = press ? keysyms[i] : keysyms[2 * keysyms.size() - 1 - i];
        const QDBusMessage reply =
            Call(session, kSession, "NotifyKeyboardKeysym", {QVariant::fromValue(keysym), press});
        if (reply.type() != QDBusMessage::ReplyMessage) return reply.errorMessage();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDBusMessage created =
        Call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession");
    if (created.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "CreateSession: %s\n", qPrintable(created.errorMessage()));
        return 1;
    }
    const QString session = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QDBusMessage started = Call(session, kSession, "Start");
    if (started.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "Start: %s\n", qPrintable(started.errorMessage()));
        return 1;
    }
    // The session's keyboard appears with its first key, and the focused window binds it only
    // then: a Shift, which types nothing, goes first.
    Press(session, "Shift");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    for (int i = 1; i < argc && status == 0; ++i) {
        // At a user's pace: the dialog makes "Share" sensitive only once it saw the switch move.
        if (i > 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const QString error = Press(session, QString::fromLocal8Bit(argv[i]));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(error));
            status = 1;
        }
    }
    Call(session, kSession, "Stop");
    return status;
}
