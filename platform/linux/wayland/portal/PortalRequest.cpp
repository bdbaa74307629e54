// The portal answers on an object whose path the caller can work out in advance: the signal is
// subscribed before the call, so a fast answer is never missed.
#include "PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <atomic>

namespace vantrel {

// Counts up from "vantrel1"; the atomic counter keeps tokens distinct across threads. Other
// processes may use the same ones, since the bus name in the request path tells them apart.
QString NextPortalToken() {
    static std::atomic<unsigned> counter{0};
    return QString("vantrel%1").arg(++counter);
}

// An empty object path falls through to the string form, so a missing handle comes back as an
// empty string.
QString PortalSessionPath(const QVariant& handle) {
    if (handle.canConvert<QDBusObjectPath>()) {
        const QString path = handle.value<QDBusObjectPath>().path();
        if (!path.isEmpty()) return path;
    }
    return handle.toString();
}

// ":1.42" becomes "1_42".
QString PortalRequestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService();
    if (sender.startsWith(':')) sender.remove(0, 1);
    // Object path elements allow only ASCII letters, digits and underscores, so the dots of the
    // bus name cannot stay.
    sender.replace('.', '_');
    return kPortalObject + "/request/" + sender + "/" + token;
}

// Waits twice: up to 30 seconds for the method's reply, then up to `timeout` for the Response
// signal. The second wait runs a local event loop, so the caller's other events, even another call
// to the caller, can be handled before this returns.
std::optional<PortalAnswer> PortalRequest::Call(const QDBusConnection& bus, const QString& method,
                                                QList<QVariant> args, QVariantMap options,
                                                std::chrono::milliseconds timeout, QString& error) {
    QDBusConnection connection(bus);
    PortalRequest request;
    const QString token = NextPortalToken();
    options.insert("handle_token", token);
    const QString path = PortalRequestPath(connection, token);
    const char* slot = SLOT(OnResponse(uint, QVariantMap));
    connection.connect(kPortalService, path, kPortalRequestInterface, "Response", &request, slot);

    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalObject, kPortalRemoteDesktop, method);
    args.append(options);
    call.setArguments(args);
    const QDBusMessage reply = connection.call(call, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        connection.disconnect(kPortalService, path, kPortalRequestInterface, "Response", &request,
                              slot);
        return std::nullopt;
    }
    // Portals older than the predictable path answer on the object they return.
    const QString returned = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!returned.isEmpty() && returned != path) {
        connection.connect(kPortalService, returned, kPortalRequestInterface, "Response", &request,
                           slot);
    }
    // quit() has no effect on a loop that has not started, so an answer already stored must skip
    // exec() or it would wait out the whole timeout.
    if (!request.answer_) {
        QTimer::singleShot(timeout, &request.loop_, &QEventLoop::quit);
        request.loop_.exec();
    }
    connection.disconnect(kPortalService, path, kPortalRequestInterface, "Response", &request,
                          slot);
    if (!returned.isEmpty() && returned != path) {
        connection.disconnect(kPortalService, returned, kPortalRequestInterface, "Response",
                              &request, slot);
    }
    // `error` is set only for silence; a cancelled or refused request still returns its answer,
    // and the caller must check `code`.
    if (!request.answer_) error = "the desktop portal did not answer " + method;
    return request.answer_;
}

void PortalRequest::OnResponse(uint code, const QVariantMap& results) {
    answer_ = PortalAnswer{code, results};
    loop_.quit();
}

}  // namespace vantrel
