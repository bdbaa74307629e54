// The desktop portal's GlobalShortcuts session of the program: every hot key that is set, bound
// together in one BindShortcuts call, each press dispatched by its shortcut's id.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "app/SettingsController.h"

namespace vantrel {

class PortalShortcuts : public QObject {
    Q_OBJECT
  public:
    struct Shortcut {
        HotKey key;
        QString description;  // what the desktop's settings list shows beside the key
        std::function<void()> pressed;
        std::function<void(HotKeyStatus)> answered;
    };

    PortalShortcuts();
    ~PortalShortcuts() override;

    bool HasBus() const { return bus_.isConnected(); }
    // Adds or replaces the shortcut `id`. The session is made again with every shortcut set once
    // the event loop runs, so that the keys of one change of the settings are asked for at once;
    // each shortcut's `answered` then says Registered, Taken (the desktop left the key to
    // another) or Unavailable (no GlobalShortcuts, or refused).
    void Set(const QString& id, Shortcut shortcut);
    // Without its last shortcut the session closes, on the event loop as well.
    void Remove(const QString& id);

    // The trigger the portal is asked for, in the shortcuts' own form: "CTRL+SHIFT+F9".
    static QString Trigger(const HotKey& hotKey);

  private slots:
    void OnResponse(uint code, const QVariantMap& results, const QDBusMessage& message);
    void OnActivated(const QDBusMessage& message);

  private:
    enum class Step { Idle, AskingVersion, Creating, Binding, Bound };

    void ScheduleRebind();
    void Rebind();
    void Drop();
    bool UnchangedSinceBound() const;
    void AskVersion();
    void CreateSession();
    void BindShortcuts();
    // Sends `call` with its answer expected on the request made with `token`.
    void Request(QDBusMessage call, const QString& token);
    void StopListening();
    // A CreateSession given up on still makes its session: its answer is awaited to close it.
    void AbandonCreate();
    bool ClosedAbandoned(const QString& requestPath, uint code, const QVariantMap& results);
    void CloseSession();
    void SendClose(const QString& session);
    void FinishAll(HotKeyStatus status, const QString& why);
    void FinishBind(uint code, const QVariantMap& results);
    void AnswerEach(QMap<QString, HotKeyStatus> statuses);
    void Answer(const QString& id, HotKeyStatus status);

    QDBusConnection bus_;
    Step step_ = Step::Idle;
    bool rebindQueued_ = false;
    // Counts sessions asked for, so an answer to one that was replaced is dropped.
    unsigned generation_ = 0;
    QMap<QString, Shortcut> wanted_;
    QMap<QString, HotKey> asked_;          // the keys of the session made or being made
    QMap<QString, HotKeyStatus> answers_;  // the desktop's answer to each of them
    QStringList requestPaths_;             // where the answer to the outstanding request may come
    QList<QStringList> abandoned_;         // the same for CreateSession calls given up on
    QString session_;
};

}  // namespace vantrel
