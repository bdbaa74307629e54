// A global hot key through the desktop portal's GlobalShortcuts (KDE Plasma, newer GNOME).
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <string>

#include "GlobalHotKey.h"

namespace vantrel {

class PortalHotKey : public QObject, public GlobalHotKey {
    Q_OBJECT
  public:
    // The id the shortcut is bound under; the desktop shows it with its description.
    static constexpr const char* kShortcutId = "ask-scale";

    PortalHotKey(std::function<void()> pressed, std::function<void(HotKeyStatus)> answered,
                 const std::string& description);
    ~PortalHotKey() override;

    // Pending while the portal is asked, one call after another on the event loop (the desktop
    // may ask the user); `answered` then says Registered, Taken (the desktop left the key to
    // another) or Unavailable (no GlobalShortcuts, or refused). Unavailable at once without a
    // session bus.
    HotKeyStatus Register(const HotKey& hotKey) override;
    void Unregister() override;

    // The trigger the portal is asked for, in the shortcuts' own form: "CTRL+SHIFT+F9".
    static QString Trigger(const HotKey& hotKey);

  private slots:
    void OnResponse(uint code, const QVariantMap& results, const QDBusMessage& message);
    void OnActivated(const QDBusMessage& message);

  private:
    enum class Step { Idle, AskingVersion, Creating, Binding, Bound };

    void AskVersion();
    void CreateSession();
    void BindShortcut();
    // Sends `call` with its answer expected on the request made with `token`.
    void Request(QDBusMessage call, const QString& token);
    void StopListening();
    // A CreateSession given up on still makes its session: its answer is awaited to close it.
    void AbandonCreate();
    bool ClosedAbandoned(const QString& requestPath, uint code, const QVariantMap& results);
    void CloseSession();
    void SendClose(const QString& session);
    void Finish(HotKeyStatus status, const QString& why);
    static HotKeyStatus BindResult(uint code, const QVariantMap& results);
    static QString BoundIds(const QVariantMap& results);

    std::function<void()> pressed_;
    std::function<void(HotKeyStatus)> answered_;
    QString description_;
    QDBusConnection bus_;
    Step step_ = Step::Idle;
    // Counts registrations, so an answer to one that was replaced is dropped.
    unsigned generation_ = 0;
    HotKey hotKey_;
    QStringList requestPaths_;      // where the answer to the outstanding request may come
    QList<QStringList> abandoned_;  // the same for CreateSession calls given up on
    QString session_;
};

}  // namespace vantrel
