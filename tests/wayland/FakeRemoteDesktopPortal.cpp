// A stand-in for the desktop portal's RemoteDesktop interface, for tests of what the portal
// sink asks and keeps: owns the portal's name on the session bus, grants every session (after
// refusing the first --refuse N starts), and prints one line per call it gets:
//   SelectDevices types=T persist_mode=P restore_token=R   ("-" for an option not given)
//   Start | Close | key KEYSYM STATE
// Options: --version N (the interface's version, default 2), --token T (the restore token the
// start hands out; none without it).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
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
};

QString Shown(const QVariantMap& options, const QString& key) {
    return options.contains(key) ? options.value(key).toString() : QString("-");
}

void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Portal : public QDBusVirtualObject {
  public:
    explicit Portal(Settings settings) : settings_(std::move(settings)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        if (member == "Get") {
            const uint value = args.value(1).toString() == "version" ? settings_.version : 7;
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        } else if (member == "CreateSession") {
            const QVariantMap options = Options(args.value(0));
            const QString session = kObject + "/session/" + Sender(message) + "/" +
                                    options.value("session_handle_token").toString();
            Answer(message, bus, options, 0, {{"session_handle", session}});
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
            Print(QString("key %1 %2").arg(args.value(2).toInt()).arg(args.value(3).toUInt()));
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
    static QVariantMap Options(const QVariant& argument) {
        return qdbus_cast<QVariantMap>(argument.value<QDBusArgument>());
    }

    // ":1.42" as the portal writes it into object paths: "1_42".
    static QString Sender(const QDBusMessage& message) {
        return message.service().mid(1).replace('.', '_');
    }

    // The call returns the request's path; the answer follows as its Response signal.
    static void Answer(const QDBusMessage& message, const QDBusConnection& bus,
                       const QVariantMap& options, uint code, const QVariantMap& results) {
        const QString request = kObject + "/request/" + Sender(message) + "/" +
                                options.value("handle_token").toString();
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response =
            QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
        response.setArguments({code, results});
        bus.send(response);
    }

    Settings settings_;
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
    }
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
