// One request to the desktop portal and the wait for its Response signal.
#pragma once

#include <QDBusConnection>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>

namespace vantrel {

// The desktop portal's bus name and object, and the interfaces this program calls on them.
inline const QString kPortalService = "org.freedesktop.portal.Desktop";
inline const QString kPortalObject = "/org/freedesktop/portal/desktop";
inline const QString kPortalRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
inline const QString kPortalRequestInterface = "org.freedesktop.portal.Request";

// A fresh handle_token for a request or a session of this process.
QString NextPortalToken();
// Where the portal answers a request made with `token` ("/org/.../request/1_42/TOKEN").
QString PortalRequestPath(const QDBusConnection& bus, const QString& token);

// The session handle of a CreateSession answer, whether the portal sent it as an object path or
// as a string.
QString PortalSessionPath(const QVariant& handle);

struct PortalAnswer {
    std::uint32_t code = 2;  // 0 granted, 1 cancelled by the user, 2 anything else
    QVariantMap results;
};

class PortalRequest : public QObject {
    Q_OBJECT
  public:
    // Calls `method` of the RemoteDesktop interface with `args` followed by `options` (a fresh
    // handle_token added), and runs a local event loop until the answer comes. nullopt when the
    // call itself fails or no answer comes within `timeout`; `error` then says why.
    static std::optional<PortalAnswer> Call(const QDBusConnection& bus, const QString& method,
                                            QList<QVariant> args, QVariantMap options,
                                            std::chrono::milliseconds timeout, QString& error);

  public slots:
    void OnResponse(uint code, const QVariantMap& results);

  private:
    QEventLoop loop_;
    std::optional<PortalAnswer> answer_;
};

}  // namespace vantrel
