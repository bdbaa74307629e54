// PortalShortcuts: the portal's calls are asynchronous, each answer arriving as a Response signal
// on a request object, so the window never waits for the desktop (or for the user it asks). A
// change makes a new session rather than binding again in the old one: a desktop may refuse a
// second BindShortcuts in a session, and a new session asks for every key at once.
#include "PortalShortcuts.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <cstdio>

#include "PortalRequest.h"

namespace vantrel {
namespace {

const QString kGlobalShortcuts = "org.freedesktop.portal.GlobalShortcuts";
const char* const kResponseSlot = SLOT(OnResponse(uint, QVariantMap, QDBusMessage));
const char* const kActivatedSlot = SLOT(OnActivated(QDBusMessage));

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

QString BoundIds(const QList<PortalShortcut>& bound) {
    QStringList ids;
    for (const PortalShortcut& shortcut : bound) {
        ids << shortcut.id + "=" + shortcut.properties.value("trigger_description").toString();
    }
    return ids.isEmpty() ? QString("none") : ids.join(", ");
}

// The desktop lists what it bound: an id without a trigger means the key went to another.
HotKeyStatus BoundStatus(const QList<PortalShortcut>& bound, const QString& id) {
    for (const PortalShortcut& shortcut : bound) {
        if (shortcut.id != id) continue;
        const auto trigger = shortcut.properties.find("trigger_description");
        if (trigger != shortcut.properties.end() && trigger->toString().isEmpty()) {
            return HotKeyStatus::Taken;
        }
        return HotKeyStatus::Registered;
    }
    return HotKeyStatus::Unavailable;
}

}  // namespace
}  // namespace vantrel

Q_DECLARE_METATYPE(vantrel::PortalShortcut)

namespace vantrel {

PortalShortcuts::PortalShortcuts() : bus_(QDBusConnection::sessionBus()) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalShortcuts::~PortalShortcuts() {
    Drop();
}

QString PortalShortcuts::Trigger(const HotKey& hotKey) {
    QString trigger;
    if (hotKey.modifiers & HotKey::kControl) trigger += "CTRL+";
    if (hotKey.modifiers & HotKey::kAlt) trigger += "ALT+";
    if (hotKey.modifiers & HotKey::kShift) trigger += "SHIFT+";
    if (hotKey.modifiers & HotKey::kSuper) trigger += "LOGO+";
    // The key by its keysym's name: "F9", "a", "7".
    const std::uint8_t key = hotKey.key;
    if (key >= 0x70 && key <= 0x7B) return trigger + QString("F%1").arg(key - 0x70 + 1);
    if (key >= 'A' && key <= 'Z') return trigger + QChar(key - 'A' + 'a');
    return trigger + QChar(key);
}

void PortalShortcuts::Set(const QString& id, Shortcut shortcut) {
    wanted_[id] = std::move(shortcut);
    ScheduleRebind();
}

// Later, as a change: the settings release every key before they set it again.
void PortalShortcuts::Remove(const QString& id) {
    if (wanted_.remove(id) != 0) ScheduleRebind();
}

void PortalShortcuts::ScheduleRebind() {
    if (rebindQueued_) return;
    rebindQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Rebind(); }, Qt::QueuedConnection);
}

// Ends the session and every request on its way; answers still to come are dropped.
void PortalShortcuts::Drop() {
    ++generation_;
    if (step_ == Step::Creating) AbandonCreate();
    StopListening();
    bus_.disconnect(kPortalService, kPortalObject, kGlobalShortcuts, "Activated", this,
                    kActivatedSlot);
    CloseSession();
    asked_.clear();
    answers_.clear();
    step_ = Step::Idle;
}

bool PortalShortcuts::UnchangedSinceBound() const {
    if (step_ != Step::Bound || asked_.size() != wanted_.size()) return false;
    for (auto it = wanted_.cbegin(); it != wanted_.cend(); ++it) {
        if (!asked_.contains(it.key()) || asked_.value(it.key()) != it->key) return false;
    }
    return true;
}

void PortalShortcuts::Rebind() {
    rebindQueued_ = false;
    // Settings applied again with the same keys: the desktop is not asked (nor the user) again.
    if (UnchangedSinceBound()) {
        AnswerEach(answers_);
        return;
    }
    Drop();
    if (wanted_.isEmpty()) return;
    for (auto it = wanted_.cbegin(); it != wanted_.cend(); ++it) asked_[it.key()] = it->key;
    AskVersion();
}

// A portal without the interface (sway's, GNOME's before 48) has no such property.
void PortalShortcuts::AskVersion() {
    step_ = Step::AskingVersion;
    QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({kGlobalShortcuts, QString("version")});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    const unsigned generation = generation_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (generation != generation_) return;
                const QDBusMessage reply = call->reply();
                const uint version =
                    reply.type() == QDBusMessage::ReplyMessage
                        ? reply.arguments().value(0).value<QDBusVariant>().variant().toUInt()
                        : 0;
                if (version == 0) {
                    FinishAll(HotKeyStatus::Unavailable,
                              "the desktop portal offers no "
                              "GlobalShortcuts: " +
                                  reply.errorMessage());
                } else {
                    CreateSession();
                }
            });
}

void PortalShortcuts::CreateSession() {
    step_ = Step::Creating;
    const QString token = NextPortalToken();
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                       kGlobalShortcuts, "CreateSession");
    call.setArguments({QVariantMap{{"handle_token", token}, {"session_handle_token", token}}});
    Request(call, token);
}

void PortalShortcuts::BindShortcuts() {
    step_ = Step::Binding;
    const QString token = NextPortalToken();
    QList<PortalShortcut> shortcuts;
    for (auto it = wanted_.cbegin(); it != wanted_.cend(); ++it) {
        shortcuts.append(
            {it.key(),
             {{"description", it->description}, {"preferred_trigger", Trigger(it->key)}}});
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                       kGlobalShortcuts, "BindShortcuts");
    call.setArguments({QVariant::fromValue(QDBusObjectPath(session_)),
                       QVariant::fromValue(shortcuts), QString(),
                       QVariantMap{{"handle_token", token}}});
    Request(call, token);
}

// The answer is subscribed before the call goes out, so a fast one is never missed.
void PortalShortcuts::Request(QDBusMessage call, const QString& token) {
    StopListening();
    const QString path = PortalRequestPath(bus_, token);
    requestPaths_ << path;
    bus_.connect(kPortalService, path, kPortalRequestInterface, "Response", this, kResponseSlot);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    const unsigned generation = generation_;
    const QString method = call.member();
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation, method](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                if (generation != generation_) return;
                const QDBusMessage reply = done->reply();
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    StopListening();
                    FinishAll(HotKeyStatus::Unavailable,
                              "the desktop portal refused " + method + ": " + reply.errorMessage());
                    return;
                }
                // Portals older than the predictable path answer on the object they return.
                const QString returned = reply.arguments().value(0).value<QDBusObjectPath>().path();
                if (!returned.isEmpty() && !requestPaths_.contains(returned)) {
                    requestPaths_ << returned;
                    bus_.connect(kPortalService, returned, kPortalRequestInterface, "Response",
                                 this, kResponseSlot);
                }
            });
}

void PortalShortcuts::StopListening() {
    for (const QString& path : requestPaths_) {
        bus_.disconnect(kPortalService, path, kPortalRequestInterface, "Response", this,
                        kResponseSlot);
    }
    requestPaths_.clear();
}

void PortalShortcuts::AbandonCreate() {
    if (!requestPaths_.isEmpty()) abandoned_ << requestPaths_;
    requestPaths_.clear();
}

// True when the answer belongs to a CreateSession given up on; its session is closed at once.
bool PortalShortcuts::ClosedAbandoned(const QString& requestPath, uint code,
                                      const QVariantMap& results) {
    for (qsizetype i = 0; i < abandoned_.size(); ++i) {
        if (!abandoned_[i].contains(requestPath)) continue;
        for (const QString& path : abandoned_[i]) {
            bus_.disconnect(kPortalService, path, kPortalRequestInterface, "Response", this,
                            kResponseSlot);
        }
        abandoned_.removeAt(i);
        if (code == 0) SendClose(PortalSessionPath(results.value("session_handle")));
        return true;
    }
    return false;
}

void PortalShortcuts::CloseSession() {
    SendClose(session_);
    session_.clear();
}

void PortalShortcuts::SendClose(const QString& session) {
    if (session.isEmpty()) return;
    bus_.asyncCall(QDBusMessage::createMethodCall(kPortalService, session,
                                                  "org.freedesktop.portal.Session", "Close"));
}

void PortalShortcuts::OnResponse(uint code, const QVariantMap& results,
                                 const QDBusMessage& message) {
    if (ClosedAbandoned(message.path(), code, results)) return;
    StopListening();
    if (step_ == Step::Creating) {
        session_ = code == 0 ? PortalSessionPath(results.value("session_handle")) : QString();
        if (session_.isEmpty()) {
            FinishAll(
                HotKeyStatus::Unavailable,
                QString("the desktop portal gave no shortcuts session (answer %1)").arg(code));
            return;
        }
        // Listening before the bind, so a press right after the desktop's answer counts.
        bus_.connect(kPortalService, kPortalObject, kGlobalShortcuts, "Activated", this,
                     kActivatedSlot);
        BindShortcuts();
    } else if (step_ == Step::Binding) {
        FinishBind(code, results);
    }
}

// Each shortcut gets its own answer; the reasons for those not bound are for a support case. A
// session that holds no key is closed, so the next change of the settings asks again.
void PortalShortcuts::FinishBind(uint code, const QVariantMap& results) {
    const auto bound = qdbus_cast<QList<PortalShortcut>>(results.value("shortcuts"));
    QMap<QString, HotKeyStatus> statuses;
    bool anyBound = false;
    for (auto it = wanted_.cbegin(); it != wanted_.cend(); ++it) {
        const HotKeyStatus status =
            code == 0 ? BoundStatus(bound, it.key()) : HotKeyStatus::Unavailable;
        statuses[it.key()] = status;
        anyBound = anyBound || status == HotKeyStatus::Registered;
        if (status == HotKeyStatus::Registered) continue;
        std::fprintf(stderr,
                     "vantrel: hot key: the desktop did not bind %s (answer %u, bound: %s)\n",
                     qPrintable(Trigger(it->key)), code, qPrintable(BoundIds(bound)));
    }
    if (anyBound) {
        step_ = Step::Bound;
        answers_ = statuses;
    } else {
        Drop();
    }
    AnswerEach(statuses);
}

// Nothing bound: the window says only that the key is not to be had.
void PortalShortcuts::FinishAll(HotKeyStatus status, const QString& why) {
    std::fprintf(stderr, "vantrel: hot key: %s\n", qPrintable(why));
    Drop();
    QMap<QString, HotKeyStatus> statuses;
    for (const QString& id : wanted_.keys()) statuses[id] = status;
    AnswerEach(statuses);
}

// A copy: an answer may change the keys (the window reacts to it), and the rest then wait for
// the new session.
void PortalShortcuts::AnswerEach(QMap<QString, HotKeyStatus> statuses) {
    const unsigned generation = generation_;
    const bool queued = rebindQueued_;
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it) {
        if (generation != generation_ || queued != rebindQueued_) return;
        Answer(it.key(), it.value());
    }
}

void PortalShortcuts::Answer(const QString& id, HotKeyStatus status) {
    const auto found = wanted_.constFind(id);
    if (found != wanted_.cend() && found->answered) found->answered(status);
}

void PortalShortcuts::OnActivated(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    const QString session = args.value(0).value<QDBusObjectPath>().path();
    if (session_.isEmpty() || session != session_) return;
    // A press may come before the answer to the bind; after it, only a key the desktop gave.
    const QString id = args.value(1).toString();
    if (step_ == Step::Bound && answers_.value(id) != HotKeyStatus::Registered) return;
    const auto found = wanted_.constFind(id);
    if (found != wanted_.cend() && found->pressed) found->pressed();
}

}  // namespace vantrel
