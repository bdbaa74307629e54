// PortalHotKey: the portal's calls are asynchronous, each answer arriving as a Response signal on
// a request object, so the window never waits for the desktop (or for the user it asks).
#include "PortalHotKey.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <cstdio>

#include "PortalRequest.h"

namespace vantrel {
namespace {

// Binds one global shortcut through a chain of D-Bus calls to the desktop portal: it reads the
// interface's version, creates a session, then binds the shortcut in it. Each answer starts the
// next call from the event loop; step_ says which answer OnResponse is waiting for, and
// generation_ lets replies to a replaced registration be dropped. Finish ends the chain on success
// or failure and reports through answered_. From then on an Activated signal for the held session
// runs pressed_. Unregister can break the chain at any step, and a session still being created is
// then closed when its answer arrives.
const QString kGlobalShortcuts = "org.freedesktop.portal.GlobalShortcuts";
// QDBusConnection matches these slots by their text, so it must follow the slots' parameter types,
// and a disconnect must use the same string as its connect.
const char* const kResponseSlot = SLOT(OnResponse(uint, QVariantMap, QDBusMessage));
const char* const kActivatedSlot = SLOT(OnActivated(QDBusMessage));

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Qt derives the D-Bus signature from what this operator writes, so the order of id and properties
// is the wire format, and the reading operator must mirror it.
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

}  // namespace
}  // namespace vantrel

// The macro specialises a Qt template and has to stand at global scope, which is why the namespace
// is closed before it and opened again after it.
Q_DECLARE_METATYPE(vantrel::PortalShortcut)

namespace vantrel {

PortalHotKey::PortalHotKey(std::function<void()> pressed,
                           std::function<void(HotKeyStatus)> answered,
                           const std::string& description)
    : pressed_(std::move(pressed)),
      answered_(std::move(answered)),
      description_(QString::fromStdString(description)),
      bus_(QDBusConnection::sessionBus()) {
    // Both the entry and its list need registering: without them Qt can neither send the shortcuts
    // argument of BindShortcuts nor read the list that comes back. Registering again for a second
    // object does no harm.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalHotKey::~PortalHotKey() {
    Unregister();
}

// Builds the trigger from the modifier flags, in a fixed order, and then the key's name.
QString PortalHotKey::Trigger(const HotKey& hotKey) {
    QString trigger;
    if (hotKey.modifiers & HotKey::kControl) trigger += "CTRL+";
    if (hotKey.modifiers & HotKey::kAlt) trigger += "ALT+";
    if (hotKey.modifiers & HotKey::kShift) trigger += "SHIFT+";
    if (hotKey.modifiers & HotKey::kSuper) trigger += "LOGO+";
    // The key by its keysym's name: "F9", "a", "7".
    const std::uint8_t key = hotKey.key;
    // Codes 0x70 to 0x7B become F1 to F12: 0x78 gives 0x78 - 0x70 + 1 = 9, so "F9". Letters are
    // lowered, 'K' to "k", and any other code is used as the character it is.
    if (key >= 0x70 && key <= 0x7B) return trigger + QString("F%1").arg(key - 0x70 + 1);
    if (key >= 'A' && key <= 'Z') return trigger + QChar(key - 'A' + 'a');
    return trigger + QChar(key);
}

// Drops the earlier key first, so its late answers no longer count. Without a bus the result is
// returned at once and answered_ is not called; otherwise the result comes through answered_
// unless another Register or Unregister comes first.
HotKeyStatus PortalHotKey::Register(const HotKey& hotKey) {
    Unregister();
    if (!bus_.isConnected()) return HotKeyStatus::Unavailable;
    hotKey_ = hotKey;
    AskVersion();
    return HotKeyStatus::Pending;
}

// The order matters: the new generation silences replies still under way, and AbandonCreate must
// take the request paths out before StopListening would unsubscribe and clear them. When idle this
// changes nothing but the generation.
void PortalHotKey::Unregister() {
    ++generation_;
    if (step_ == Step::Creating) AbandonCreate();
    StopListening();
    bus_.disconnect(kPortalService, kPortalObject, kGlobalShortcuts, "Activated", this,
                    kActivatedSlot);
    CloseSession();
    step_ = Step::Idle;
}

// A portal without the interface (sway's, GNOME's before 48) has no such property.
void PortalHotKey::AskVersion() {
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
                // Get wraps the property in a variant, hence the two steps to unwrap it. An error
                // reply, a missing argument or a value that is no number all end as 0, which is
                // treated as no interface.
                const uint version =
                    reply.type() == QDBusMessage::ReplyMessage
                        ? reply.arguments().value(0).value<QDBusVariant>().variant().toUInt()
                        : 0;
                if (version == 0) {
                    Finish(HotKeyStatus::Unavailable,
                           "the desktop portal offers no GlobalShortcuts: " + reply.errorMessage());
                } else {
                    CreateSession();
                }
            });
}

void PortalHotKey::CreateSession() {
    step_ = Step::Creating;
    const QString token = NextPortalToken();
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                       kGlobalShortcuts, "CreateSession");
    call.setArguments({QVariantMap{{"handle_token", token}, {"session_handle_token", token}}});
    Request(call, token);
}

void PortalHotKey::BindShortcut() {
    step_ = Step::Binding;
    const QString token = NextPortalToken();
    const QList<PortalShortcut> shortcuts{
        {kShortcutId, {{"description", description_}, {"preferred_trigger", Trigger(hotKey_)}}}};
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                       kGlobalShortcuts, "BindShortcuts");
    // The session is kept as a plain string but must travel as an object path; sent as a string,
    // the call would have another signature.
    call.setArguments({QVariant::fromValue(QDBusObjectPath(session_)),
                       QVariant::fromValue(shortcuts), QString(),
                       QVariantMap{{"handle_token", token}}});
    Request(call, token);
}

// The answer is subscribed before the call goes out, so a fast one is never missed.
void PortalHotKey::Request(QDBusMessage call, const QString& token) {
    // Only the newest request is listened to, so the paths of the step before are dropped first.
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
                // A call that fails outright gets no Response signal, so the chain has to be ended
                // here or the registration would stay Pending.
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    StopListening();
                    Finish(HotKeyStatus::Unavailable,
                           "the desktop portal refused " + method + ": " + reply.errorMessage());
                    return;
                }
                // Portals older than the predictable path answer on the object they return.
                const QString returned = reply.arguments().value(0).value<QDBusObjectPath>().path();
                // A path already subscribed is skipped, so one answer does not reach OnResponse
                // twice.
                if (!returned.isEmpty() && !requestPaths_.contains(returned)) {
                    requestPaths_ << returned;
                    bus_.connect(kPortalService, returned, kPortalRequestInterface, "Response",
                                 this, kResponseSlot);
                }
            });
}

void PortalHotKey::StopListening() {
    for (const QString& path : requestPaths_) {
        bus_.disconnect(kPortalService, path, kPortalRequestInterface, "Response", this,
                        kResponseSlot);
    }
    requestPaths_.clear();
}

// Moves the paths aside without disconnecting them, since the answer is still needed to learn
// which session to close. Each entry holds the paths of one call.
void PortalHotKey::AbandonCreate() {
    if (!requestPaths_.isEmpty()) abandoned_ << requestPaths_;
    requestPaths_.clear();
}

// True when the answer belongs to a CreateSession given up on; its session is closed at once.
bool PortalHotKey::ClosedAbandoned(const QString& requestPath, uint code,
                                   const QVariantMap& results) {
    for (qsizetype i = 0; i < abandoned_.size(); ++i) {
        if (!abandoned_[i].contains(requestPath)) continue;
        // A request answers once, so all its paths go together. The removal shifts the later
        // entries, which is harmless because the loop is left right after it.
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

// Clearing session_ makes a second call do nothing and makes OnActivated ignore presses still on
// their way.
void PortalHotKey::CloseSession() {
    SendClose(session_);
    session_.clear();
}

// The reply to Close is not waited for; an empty path means there is no session, and nothing is
// sent.
void PortalHotKey::SendClose(const QString& session) {
    if (session.isEmpty()) return;
    bus_.asyncCall(QDBusMessage::createMethodCall(kPortalService, session,
                                                  "org.freedesktop.portal.Session", "Close"));
}

// Abandoned requests are sorted out first. If a key is replaced while its session is being
// created, the old answer may come when step_ is Creating again, and would otherwise be taken for
// the new session.
void PortalHotKey::OnResponse(uint code, const QVariantMap& results, const QDBusMessage& message) {
    if (ClosedAbandoned(message.path(), code, results)) return;
    StopListening();
    if (step_ == Step::Creating) {
        session_ = code == 0 ? PortalSessionPath(results.value("session_handle")) : QString();
        if (session_.isEmpty()) {
            Finish(HotKeyStatus::Unavailable,
                   QString("the desktop portal gave no shortcuts session (answer %1)").arg(code));
            return;
        }
        // Listening before the bind, so a press right after the desktop's answer counts.
        bus_.connect(kPortalService, kPortalObject, kGlobalShortcuts, "Activated", this,
                     kActivatedSlot);
        BindShortcut();
    } else if (step_ == Step::Binding) {
        const HotKeyStatus status = BindResult(code, results);
        Finish(status, status == HotKeyStatus::Registered
                           ? QString()
                           : QString("the desktop did not bind %1 (answer %2, bound: %3)")
                                 .arg(Trigger(hotKey_))
                                 .arg(code)
                                 .arg(BoundIds(results)));
    }
}

QString PortalHotKey::BoundIds(const QVariantMap& results) {
    QStringList ids;
    for (const PortalShortcut& shortcut :
         qdbus_cast<QList<PortalShortcut>>(results.value("shortcuts"))) {
        ids << shortcut.id + "=" + shortcut.properties.value("trigger_description").toString();
    }
    return ids.isEmpty() ? QString("none") : ids.join(", ");
}

// The desktop lists what it bound: our id without a trigger means the key went to another.
HotKeyStatus PortalHotKey::BindResult(uint code, const QVariantMap& results) {
    // Registered needs code 0 and our id in the list. A trigger_description that is present but
    // empty means Taken; one that is absent still counts as Registered. A list without our id is
    // Unavailable.
    if (code != 0) return HotKeyStatus::Unavailable;
    const auto bound = qdbus_cast<QList<PortalShortcut>>(results.value("shortcuts"));
    for (const PortalShortcut& shortcut : bound) {
        if (shortcut.id != kShortcutId) continue;
        const auto trigger = shortcut.properties.find("trigger_description");
        if (trigger != shortcut.properties.end() && trigger->toString().isEmpty()) {
            return HotKeyStatus::Taken;
        }
        return HotKeyStatus::Registered;
    }
    return HotKeyStatus::Unavailable;
}

void PortalHotKey::Finish(HotKeyStatus status, const QString& why) {
    // The window says only that the key is not to be had; the reason is for a support case.
    if (!why.isEmpty()) std::fprintf(stderr, "vantrel: hot key: %s\n", qPrintable(why));
    if (status == HotKeyStatus::Registered) {
        step_ = Step::Bound;
    } else {
        // A failure may come after the session was made and the Activated signal subscribed, so
        // both are undone; for an earlier failure these calls find nothing to undo.
        bus_.disconnect(kPortalService, kPortalObject, kGlobalShortcuts, "Activated", this,
                        kActivatedSlot);
        CloseSession();
        step_ = Step::Idle;
    }
    // Called last, with step_ and session_ settled, so a callback that registers again starts from
    // a consistent state.
    if (answered_) answered_(status);
}

void PortalHotKey::OnActivated(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    const QString session = args.value(0).value<QDBusObjectPath>().path();
    // The portal's signal names its session, and only our own counts. The test for an empty
    // session_ keeps a message without a path from matching when no session is held.
    if (session_.isEmpty() || session != session_) return;
    if (args.value(1).toString() == kShortcutId && pressed_) pressed_();
}

}  // namespace vantrel
