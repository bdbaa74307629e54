// PortalKeySink: the session is set up, and its end noticed, on the UI thread; keys go out from any
// thread, one call at a time.
#include "PortalKeySink.h"

#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CompositorKeymap.h"
#include "ImKeyGate.h"
#include "OwnWindowFocus.h"
#include "PortalRequest.h"
#include "VirtualKeymap.h"
#include "keys/KeyEvent.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

const QString kPortalSession = "org.freedesktop.portal.Session";
constexpr std::uint32_t kKeyboardDevice = 1;
constexpr std::uint32_t kPersistUntilRevoked = 2;
constexpr std::uint32_t kShiftLeftKeysym = 0xffe1;
constexpr std::uint32_t kShiftLeftEvdev = 42;
// The user may take a while to answer the desktop's question.
constexpr auto kUserAnswers = 300s;
constexpr auto kPortalAnswers = 30s;
// Clients bind the seat's keyboard only once it exists.
constexpr auto kClientsBindKeyboard = 300ms;

std::string CurrentDesktop() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop != nullptr ? desktop : "";
}

// The token goes into the profile file: only the characters a token is made of.
bool PlausibleToken(const QString& token) {
    if (token.isEmpty() || token.size() > 256) return false;
    for (const QChar c : token) {
        if (!c.isLetterOrNumber() && c != '-' && c != '_' && c != '.') return false;
        if (c.unicode() > 127) return false;
    }
    return true;
}

}  // namespace

PortalKeySink::PortalKeySink(std::string restoreToken,
                             std::function<void(const std::string&)> keepToken)
    : bus_(QDBusConnection::sessionBus()),
      desktop_(CurrentDesktop()),
      restoreToken_(std::move(restoreToken)),
      keepToken_(std::move(keepToken)),
      imGate_(std::make_unique<ImKeyGate>(std::string())) {
    // A portal that restarts forgets its sessions without closing them.
    portalWatch_.setConnection(bus_);
    portalWatch_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(&portalWatch_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &PortalKeySink::OnPortalOwnerChanged);
}

PortalKeySink::~PortalKeySink() {
    const QString session = CurrentSession();
    if (session.isEmpty()) return;
    bus_.call(QDBusMessage::createMethodCall(kPortalService, session, kPortalSession, "Close"),
              QDBus::Block, 2000);
}

void PortalKeySink::OnSessionEnded(std::function<void(const std::string&)> ended) {
    ended_ = std::move(ended);
}

std::string PortalKeySink::DesktopName() const {
    if (desktop_.find("GNOME") != std::string::npos) return "GNOME";
    if (desktop_.find("KDE") != std::string::npos) return "KDE Plasma";
    return desktop_.empty() ? std::string("XDG desktop portal") : desktop_;
}

std::string PortalKeySink::Description() const {
    return "RemoteDesktop portal (" +
           (desktop_.empty() ? std::string("unknown desktop") : desktop_) + ")";
}

// What the user reads in the window's message: which desktop refused, and what to allow.
std::string PortalKeySink::Refusal(const std::string& detail) const {
    std::string text;
    if (desktop_.find("GNOME") != std::string::npos) {
        text =
            "GNOME did not allow Vantrel to type. Open the port again; in the \"Remote "
            "desktop\" dialog switch on \"Allow remote interaction\" and choose \"Share\".";
    } else if (desktop_.find("KDE") != std::string::npos) {
        text =
            "KDE Plasma did not allow Vantrel to type. Open the port again and allow Vantrel "
            "to control the keyboard (\"Remote control\") when Plasma asks.";
    } else {
        text = "The desktop" + (desktop_.empty() ? std::string() : " (" + desktop_ + ")") +
               " did not allow Vantrel to type. Open the port again and allow remote control "
               "of the keyboard when the desktop asks.";
    }
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

std::uint32_t PortalKeySink::PortalVersion(QString& error) {
    QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({kPortalRemoteDesktop, QString("version")});
    const QDBusMessage reply = bus_.call(get, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = reply.errorMessage();
        return 0;
    }
    return reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
}

bool PortalKeySink::HasSession() {
    return !CurrentSession().isEmpty();
}

QString PortalKeySink::CurrentSession() {
    std::lock_guard lock(stateMutex_);
    return session_;
}

void PortalKeySink::StartSession() {
    if (HasSession()) return;
    // The waits below run the event loop, so the window can ask again meanwhile.
    if (starting_) {
        throw std::runtime_error(
            "The desktop is still asking whether Vantrel may type; answer its question first.");
    }
    starting_ = true;
    struct Started {
        bool& starting;
        ~Started() { starting = false; }
    } started{starting_};
    AskForSession();
}

void PortalKeySink::AskForSession() {
    if (!bus_.isConnected()) {
        throw std::runtime_error(
            "No D-Bus session bus, so the desktop portal cannot be asked to "
            "type: " +
            bus_.lastError().message().toStdString());
    }
    QString error;
    const std::uint32_t version = PortalVersion(error);
    if (version == 0) {
        throw std::runtime_error(
            "The desktop portal offers no RemoteDesktop interface, so keys "
            "cannot be typed this way: " +
            error.toStdString());
    }
    const auto created =
        PortalRequest::Call(bus_, "CreateSession", {},
                            {{"session_handle_token", NextPortalToken()}}, kPortalAnswers, error);
    if (!created || created->code != 0) {
        throw std::runtime_error(Refusal(created ? "no session" : error.toStdString()));
    }
    const QString session = PortalSessionPath(created->results.value("session_handle"));
    const QDBusObjectPath sessionPath(session);
    // The user may stop the session in the desktop's indicator as soon as it exists.
    startingSession_ = session;
    // Watched only once the portal runs: Qt warns on standard error when a watched name gets
    // the owner that starting it on demand gives it.
    if (portalWatch_.watchedServices().isEmpty()) portalWatch_.addWatchedService(kPortalService);
    startingSessionClosed_ = false;
    WatchClosed(session, true);

    QVariantMap select{{"types", kKeyboardDevice}};
    if (version >= 2) {
        select.insert("persist_mode", kPersistUntilRevoked);
        if (!restoreToken_.empty()) {
            select.insert("restore_token", QString::fromStdString(restoreToken_));
        }
    }
    const auto selected = PortalRequest::Call(
        bus_, "SelectDevices", {QVariant::fromValue(sessionPath)}, select, kPortalAnswers, error);
    const auto started =
        selected && selected->code == 0
            ? PortalRequest::Call(bus_, "Start", {QVariant::fromValue(sessionPath), QString()}, {},
                                  kUserAnswers, error)
            : std::nullopt;
    startingSession_.clear();
    if (!started || started->code != 0 ||
        (started->results.value("devices").toUInt() & kKeyboardDevice) == 0 ||
        startingSessionClosed_) {
        WatchClosed(session, false);
        bus_.call(QDBusMessage::createMethodCall(kPortalService, session, kPortalSession, "Close"),
                  QDBus::Block, 2000);
        const bool declined = (started && started->code == 1) || (selected && selected->code == 1);
        throw std::runtime_error(
            Refusal(declined || startingSessionClosed_ ? std::string() : error.toStdString()));
    }
    const QString token = started->results.value("restore_token").toString();
    if (PlausibleToken(token) && keepToken_) {
        restoreToken_ = token.toStdString();
        keepToken_(restoreToken_);
    }
    {
        std::lock_guard sending(sendMutex_);
        keysyms_.Reset();
    }
    {
        std::lock_guard lock(stateMutex_);
        session_ = session;
    }
    WakeKeyboard();
    // A desktop that refuses the very first key refuses the session: said as a refusal, so that
    // the port is not opened to read lines nothing can type.
    std::lock_guard lock(stateMutex_);
    if (session_.isEmpty()) throw std::runtime_error(Refusal(endedWhy_));
}

void PortalKeySink::WatchClosed(const QString& session, bool watch) {
    const char* slot = SLOT(OnClosed(QDBusMessage));
    if (watch) {
        bus_.connect(kPortalService, session, kPortalSession, "Closed", this, slot);
    } else {
        bus_.disconnect(kPortalService, session, kPortalSession, "Closed", this, slot);
    }
}

// The desktop's "Stop" (or its own reasons): the session is gone, and says so only this once.
void PortalKeySink::OnClosed(const QDBusMessage& message) {
    if (message.path() == startingSession_) {
        startingSessionClosed_ = true;
        return;
    }
    EndSession(message.path(), "the desktop closed the remote control session", false);
}

void PortalKeySink::OnPortalOwnerChanged(const QString&, const QString& oldOwner, const QString&) {
    if (oldOwner.isEmpty()) return;  // a portal that came: it holds no session of ours
    EndSession(CurrentSession(), "the desktop portal left the session bus", false);
}

void PortalKeySink::EndSession(const QString& session, const std::string& why, bool closeIt) {
    {
        std::lock_guard lock(stateMutex_);
        if (session.isEmpty() || session != session_) return;
        session_.clear();
        endedWhy_ = why;
    }
    if (closeIt) {
        bus_.asyncCall(
            QDBusMessage::createMethodCall(kPortalService, session, kPortalSession, "Close"));
    }
    // Told on the UI thread, whichever thread noticed: a refused key is noticed by the reader.
    QMetaObject::invokeMethod(
        this,
        [this, session, why] {
            WatchClosed(session, false);
            if (ended_) ended_(why);
        },
        Qt::QueuedConnection);
}

// The seat has no keyboard until the first injected key: a Shift press and release, which
// types nothing, makes it appear before a key that matters.
void PortalKeySink::WakeKeyboard() {
    {
        std::lock_guard sending(sendMutex_);
        const QString session = CurrentSession();
        SendKeysym(session, kShiftLeftKeysym, true);
        SendKeysym(session, kShiftLeftKeysym, false);
    }
    std::this_thread::sleep_for(kClientsBindKeyboard);
}

WindowId PortalKeySink::ForegroundWindow() {
    return OwnWindowFocus::Get();
}

std::uint8_t PortalKeySink::ScanCode(std::uint8_t virtualKey) {
    return KeysymOfVirtualKey(virtualKey, false) != 0 ? 1 : 0;
}

void PortalKeySink::SendKeysym(const QString& session, std::uint32_t keysym, bool pressed) {
    Notify("NotifyKeyboardKeysym", session, keysym, pressed);
}

void PortalKeySink::SendKeycode(const QString& session, std::uint32_t evdevCode, bool pressed) {
    Notify("NotifyKeyboardKeycode", session, evdevCode, pressed);
}

void PortalKeySink::Notify(const char* method, const QString& session, std::uint32_t value,
                           bool pressed) {
    QDBusMessage notify = QDBusMessage::createMethodCall(kPortalService, kPortalObject,
                                                         kPortalRemoteDesktop, method);
    notify.setArguments({QVariant::fromValue(QDBusObjectPath(session)), QVariantMap(),
                         static_cast<int>(value), static_cast<uint>(pressed ? 1 : 0)});
    notify.setAutoStartService(false);
    // Each key waits for its answer: the portal hands calls on to the desktop concurrently, so
    // keys sent without waiting arrive out of order (seen on KDE: "-T,GS,+00012S.5kg").
    const QDBusMessage reply = bus_.call(notify, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ErrorMessage) return;
    // Whatever the reason, nothing more would be typed: the session ends, so the user is told
    // rather than left to find readings missing.
    const std::string why =
        "the desktop portal refused a key: " + reply.errorMessage().toStdString();
    std::fprintf(stderr, "vantrel: %s\n", why.c_str());
    EndSession(session, why, true);
}

void PortalKeySink::SendKey(const KeyEvent& event) {
    std::lock_guard sending(sendMutex_);
    SendLocked(event, false);
}

PortalKeySink::Sent PortalKeySink::SendLocked(const KeyEvent& event, bool paced) {
    const QString session = CurrentSession();
    if (session.isEmpty()) return Sent::NoSession;
    if (event.scanCode == 0) return Sent::Nothing;
    const std::uint32_t keysym = keysyms_.Of(event);
    if (keysym == 0) return Sent::Nothing;
    SendKeysym(session, keysym, !event.IsRelease());
    if (paced && !event.IsRelease()) AwaitFcitxForwarding();
    return Sent::Key;
}

// No one reports when Fcitx 5 has passed a key on. The key goes over Wayland: KDE's portal ->
// KWin -> Fcitx 5 -> KWin -> the application; each of them also answers D-Bus calls from the loop
// that reads its Wayland socket. One answer proves little: the call may be handled in the same turn
// of the loop as the key, before it (seen: with the portal starved of the processor, 3 lines in
// 192 lost a Shift, 2 had a key repeated). A second call, sent only once the first is answered,
// is handled in a later turn, after what was waiting at the first, and each of these processes
// writes out its Wayland messages between turns: two answers from each one in turn follow the key
// from hop to hop (0 in 192 under the same starvation).
void PortalKeySink::AwaitFcitxForwarding() {
    struct Hop {
        const char* service;
        const char* path;
        const char* interface;
        const char* method;
        QList<QVariant> arguments;
    };
    static const Hop kPortal{"org.freedesktop.impl.portal.desktop.kde",
                             "/org/freedesktop/portal/desktop",
                             "org.freedesktop.DBus.Properties",
                             "Get",
                             {QString("org.freedesktop.impl.portal.RemoteDesktop"),
                              QString("AvailableDeviceTypes")}};
    static const Hop kKwin{"org.kde.KWin", "/KWin", "org.kde.KWin", "currentDesktop", {}};
    static const Hop kFcitx{
        "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "State", {}};
    for (const Hop* hop : {&kPortal, &kKwin, &kFcitx, &kKwin}) {
        for (int turn = 0; turn < 2; ++turn) {
            QDBusMessage call = QDBusMessage::createMethodCall(hop->service, hop->path,
                                                               hop->interface, hop->method);
            call.setArguments(hop->arguments);
            call.setAutoStartService(false);
            bus_.call(call, QDBus::Block, 1000);
        }
    }
}

// Wayland names no window to the program: the gate keeps what it learns per IBus input context
// instead (FocusedContextId). A character's own Shift sends nothing: the desktop presses the Shift
// or AltGr its layout needs for a symbol by itself, and the gate counts the symbols' key events
// without them.
void PortalKeySink::SendKeySequence(KeyEvent* events, std::size_t count) {
    std::lock_guard sending(sendMutex_);
    if (CurrentSession().isEmpty()) return;
    const bool watched = imGate_->Begin([this] { return imGate_->FocusedContextId(); });
    const InputMethodKind kind = imGate_->LastReading().kind;
    // Fcitx 5 on Wayland takes its keys from the compositor, not over a bus.
    const bool gated = watched && kind == InputMethodKind::IBus;
    const bool paced = kind == InputMethodKind::Fcitx5 && desktop_.find("KDE") != std::string::npos;
    if (paced && TypeAsKeycodes(events, count)) {
        imGate_->End();
        return;
    }
    std::uint64_t keysyms = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (StartsKey(events, i) && KeysRevokedOnThisThread()) break;
        events[i].scanCode = ScanCode(events[i].virtualKey);
        const Sent sent = SendLocked(events[i], paced);
        if (sent == Sent::NoSession) break;
        if (sent == Sent::Nothing || !gated) continue;
        // Each press waits for IBus before its release: where the desktop hands the keys to IBus
        // (GNOME Shell) it tells the application the Shift state at once, and a release sent
        // with the press let go of Shift before the character had passed ("st,gs", 0 of 16).
        imGate_->AfterKeysymsSent(++keysyms);
        // Only a press makes the application take the character and call the input method again.
        if (events[i].character != 0 && !events[i].IsRelease()) imGate_->AfterCharacter();
    }
    imGate_->End();
}

// KWin tells the application the Shift state at once but hands it a key only once Fcitx 5 has
// given the key back: Shift may change only when every key before has passed. With the keysym
// route the portal presses and releases a Shift of its own with each shifted character, so each
// press had to wait before its release (under load a key held that long repeats: "+0000000011");
// here a character's press and release go out together and a wait stands only where Shift changes
// and at the end, before the input method is switched back.
bool PortalKeySink::TypeAsKeycodes(KeyEvent* events, std::size_t count) {
    if (!keymap_) keymap_ = std::make_unique<CompositorKeymap>();
    keymap_->Refresh();
    struct Stroke {
        std::size_t event;
        CompositorKeymap::Key key;
    };
    std::vector<Stroke> strokes;
    for (std::size_t i = 0; i < count; ++i) {
        const KeyEvent& event = events[i];
        if (event.virtualKey == Vk::Shift) {
            if (event.character == 0) return false;  // a Shift the reading holds itself
            continue;                                 // a character's own: ours to press
        }
        const std::uint32_t keysym = keysyms_.Of(event);
        const auto key = keysym != 0 ? keymap_->Find(keysym) : std::nullopt;
        if (!key) return false;
        strokes.push_back({i, *key});
    }
    const QString session = CurrentSession();
    bool shiftHeld = false;
    bool pressedSinceWait = false;
    for (const Stroke& stroke : strokes) {
        const bool pressed = !events[stroke.event].IsRelease();
        if (pressed && StartsKey(events, stroke.event) && KeysRevokedOnThisThread()) break;
        if (CurrentSession() != session) return true;  // ended: nothing more is typed
        if (pressed && stroke.key.shift != shiftHeld) {
            if (pressedSinceWait) AwaitFcitxForwarding();
            shiftHeld = stroke.key.shift;
            SendKeycode(session, kShiftLeftEvdev, shiftHeld);
            pressedSinceWait = false;
        }
        SendKeycode(session, stroke.key.evdevCode, pressed);
        pressedSinceWait |= pressed;
    }
    if (pressedSinceWait) AwaitFcitxForwarding();
    if (shiftHeld) SendKeycode(session, kShiftLeftEvdev, false);
    return true;
}

void PortalKeySink::OnNoDirectInput(std::function<void()> tell) {
    std::lock_guard sending(sendMutex_);
    imGate_->OnNoDirectInput(std::move(tell));
}

}  // namespace vantrel
