// A stand-in for the desktop portal's RemoteDesktop and GlobalShortcuts interfaces, for tests of
// what the portal sink and the hot key ask and keep: owns the portal's name on the session bus,
// grants every session (after refusing the first --refuse N starts), and prints one line per
// call it gets:
//   SelectDevices types=T persist_mode=P restore_token=R   ("-" for an option not given)
//   Start | Close | key KEYSYM STATE
//   BindShortcuts ID trigger=T description=D   (one line per shortcut)
// Options: --version N (RemoteDesktop's version, default 2), --token T (the restore token the
// start hands out; none without it), --shortcuts bound|taken|empty|refused|none (how
// BindShortcuts answers: with the trigger, with none, granted with no shortcut listed (as Plasma
// 5.27 answers), cancelled; none: no GlobalShortcuts interface at all), --keys refused (every
// key refused, as by a desktop that granted the session but not the keyboard).
// The test's own methods on vantrel.test.FakePortal: Activate(s id) emits Activated for the last
// shortcuts session, Deactivate(s id) Deactivated, TakeShortcut(s id) answers the binds that
// follow with no trigger for that id (another program holds its key); HoldKeys() keeps the answers
// to the keys that follow until ReleaseKeys() sends them (a desktop that is slow to take a key);
// CloseSession() ends the last keyboard session as the desktop's "Stop" does: Closed is sent, and
// keys for it are refused from then on ("key KEYSYM STATE refused"); ForgetSession() refuses them
// without a word (a desktop that lost the session); HoldSessions() keeps the answers to the
// CreateSession calls that follow ("CreateSession held") until AnswerSessions() sends them. Every
// line printed is also sent as the signal Called(s line).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <cstdio>

namespace {

const QString kObject = "/org/freedesktop/portal/desktop";

struct Settings {
    uint version = 2;
    QString token;
    int refusals = 0;
    bool refuseKeys = false;
    QString shortcuts = "bound";
};

const QString kGlobalShortcuts = "org.freedesktop.portal.GlobalShortcuts";

// One entry of a(sa{sv}), the shortcuts' list.
struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& out, const Shortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, Shortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

}  // namespace

Q_DECLARE_METATYPE(Shortcut)

namespace {

QString Shown(const QVariantMap& options, const QString& key) {
    return options.contains(key) ? options.value(key).toString() : QString("-");
}

// Also as the signal vantrel.test.FakePortal.Called(s line), for a test that waits on its own
// event loop.
void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    QDBusMessage called = QDBusMessage::createSignal(kObject, "vantrel.test.FakePortal", "Called");
    called.setArguments({line});
    QDBusConnection::sessionBus().send(called);
}

// Answers of one kind, sent at once or kept back until the test lets them go.
struct Held {
    bool holding = false;
    QList<QDBusMessage> messages;

    void Send(const QDBusMessage& answer, const QDBusConnection& bus) {
        if (holding) {
            messages.append(answer);
        } else {
            bus.send(answer);
        }
    }
    void Release(const QDBusConnection& bus) {
        holding = false;
        for (const QDBusMessage& answer : messages) bus.send(answer);
        messages.clear();
    }
};

class Portal : public QDBusVirtualObject {
  public:
    explicit Portal(Settings settings) : settings_(std::move(settings)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        const bool shortcuts = message.interface() == kGlobalShortcuts;
        if (member == "Get") {
            if (args.value(0).toString() == kGlobalShortcuts) {
                GetShortcutsVersion(message, bus);
                return true;
            }
            const uint value = args.value(1).toString() == "version" ? settings_.version : 7;
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        } else if (member == "CreateSession") {
            const QVariantMap options = Options(args.value(0));
            const QString session = kObject + "/session/" + Sender(message) + "/" +
                                    options.value("session_handle_token").toString();
            if (shortcuts) {
                shortcutSession_ = session;
            } else {
                desktopSession_ = session;
                closed_.removeAll(session);  // a new session that happens to reuse the path
            }
            if (sessions_.holding) Print("CreateSession held");
            Answer(message, bus, options, 0, {{"session_handle", session}}, &sessions_);
        } else if (member == "BindShortcuts") {
            BindShortcuts(message, bus);
        } else if (member == "Activate" || member == "Deactivate") {
            QDBusMessage signal = QDBusMessage::createSignal(
                kObject, kGlobalShortcuts, member == "Activate" ? "Activated" : "Deactivated");
            signal.setArguments({QVariant::fromValue(QDBusObjectPath(shortcutSession_)),
                                 args.value(0).toString(), qulonglong(1234), QVariantMap()});
            bus.send(signal);
            bus.send(message.createReply());
        } else if (member == "SelectDevices") {
            const QVariantMap options = Options(args.value(1));
            Print("SelectDevices types=" + Shown(options, "types") +
                  " persist_mode=" + Shown(options, "persist_mode") +
                  " restore_token=" + Shown(options, "restore_token"));
            Answer(message, bus, options, 0, {});
        } else if (member == "Start") {
            Print("Start");
            QVariantMap results{{"devices", 1u}};
            if (!settings_.token.isEmpty()) results.insert("restore_token", settings_.token);
            const uint code = settings_.refusals > 0 ? 1 : 0;
            if (settings_.refusals > 0) --settings_.refusals;
            Answer(message, bus, Options(args.value(2)), code, code == 0 ? results : QVariantMap());
        } else if (member == "NotifyKeyboardKeysym") {
            const QString key =
                QString("key %1 %2").arg(args.value(2).toInt()).arg(args.value(3).toUInt());
            if (settings_.refuseKeys ||
                closed_.contains(args.value(0).value<QDBusObjectPath>().path())) {
                Print(key + " refused");
                bus.send(message.createErrorReply(QDBusError::AccessDenied, "Invalid session"));
                return true;
            }
            Print(key);
            keys_.Send(message.createReply(), bus);
        } else if (member == "CloseSession") {
            closed_ << desktopSession_;
            QDBusMessage closed = QDBusMessage::createSignal(
                desktopSession_, "org.freedesktop.portal.Session", "Closed");
            closed.setArguments({QVariantMap()});
            bus.send(closed);
            bus.send(message.createReply());
        } else if (member == "ForgetSession") {
            closed_ << desktopSession_;
            bus.send(message.createReply());
        } else if (member == "HoldSessions" || member == "HoldKeys") {
            (member == "HoldKeys" ? keys_ : sessions_).holding = true;
            bus.send(message.createReply());
        } else if (member == "AnswerSessions" || member == "ReleaseKeys") {
            (member == "ReleaseKeys" ? keys_ : sessions_).Release(bus);
            bus.send(message.createReply());
        } else if (member == "TakeShortcut") {
            taken_ << args.value(0).toString();
            bus.send(message.createReply());
        } else if (member == "Close") {
            Print("Close");
            bus.send(message.createReply());
        } else {
            bus.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        }
        return true;
    }

  private:
    // The real portal has the interface only where the desktop offers it.
    void GetShortcutsVersion(const QDBusMessage& message, const QDBusConnection& bus) const {
        if (settings_.shortcuts == "none") {
            bus.send(message.createErrorReply(QDBusError::InvalidArgs, "No such interface"));
        } else {
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(1u))));
        }
    }

    void BindShortcuts(const QDBusMessage& message, const QDBusConnection& bus) const {
        const QList<QVariant> args = message.arguments();
        const auto asked = qdbus_cast<QList<Shortcut>>(args.value(1).value<QDBusArgument>());
        QList<Shortcut> bound;
        for (const Shortcut& shortcut : asked) {
            const QString trigger = shortcut.properties.value("preferred_trigger").toString();
            Print("BindShortcuts " + shortcut.id + " trigger=" + trigger +
                  " description=" + shortcut.properties.value("description").toString());
            bound.append({shortcut.id,
                          {{"description", shortcut.properties.value("description")},
                           {"trigger_description", Taken(shortcut.id) ? QString() : trigger}}});
        }
        if (settings_.shortcuts == "empty" || settings_.shortcuts == "refused") bound.clear();
        const uint code = settings_.shortcuts == "refused" ? 1 : 0;
        Answer(message, bus, Options(args.value(3)), code,
               {{"shortcuts", QVariant::fromValue(bound)}});
    }

    bool Taken(const QString& id) const {
        return settings_.shortcuts == "taken" || taken_.contains(id);
    }

    static QVariantMap Options(const QVariant& argument) {
        return qdbus_cast<QVariantMap>(argument.value<QDBusArgument>());
    }

    // ":1.42" as the portal writes it into object paths: "1_42".
    static QString Sender(const QDBusMessage& message) {
        return message.service().mid(1).replace('.', '_');
    }

    // The call returns the request's path; the answer follows as its Response signal, which
    // `held` may keep back.
    static void Answer(const QDBusMessage& message, const QDBusConnection& bus,
                       const QVariantMap& options, uint code, const QVariantMap& results,
                       Held* held = nullptr) {
        const QString request = kObject + "/request/" + Sender(message) + "/" +
                                options.value("handle_token").toString();
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response =
            QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
        response.setArguments({code, results});
        if (held != nullptr) {
            held->Send(response, bus);
        } else {
            bus.send(response);
        }
    }

    Settings settings_;
    QString shortcutSession_;
    QString desktopSession_;
    QStringList closed_;
    QStringList taken_;  // shortcuts another program holds
    Held sessions_;
    Held keys_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Settings settings;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--version") settings.version = args[i + 1].toUInt();
        if (args[i] == "--token") settings.token = args[i + 1];
        if (args[i] == "--refuse") settings.refusals = args[i + 1].toInt();
        if (args[i] == "--shortcuts") settings.shortcuts = args[i + 1];
        if (args[i] == "--keys") settings.refuseKeys = args[i + 1] == "refused";
    }
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    Portal portal(settings);
    if (!bus.registerVirtualObject(kObject, &portal, QDBusConnection::SubPath) ||
        !bus.registerService("org.freedesktop.portal.Desktop")) {
        std::fprintf(stderr, "cannot own the portal's name: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    Print("ready");
    return app.exec();
}
