// The key sink through the XDG desktop portal's RemoteDesktop interface (GNOME, KDE Plasma).
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "PortalKeysyms.h"
#include "keys/KeySink.h"

namespace vantrel {

class CompositorKeymap;
class ImKeyGate;

class PortalKeySink : public QObject, public KeySink {
    Q_OBJECT
  public:
    // `restoreToken`: what a former session left to start without asking again (empty: none);
    // `keepToken` is given the token of each new session where the portal offers one.
    PortalKeySink(std::string restoreToken, std::function<void(const std::string&)> keepToken);
    ~PortalKeySink() override;
    PortalKeySink(const PortalKeySink&) = delete;
    PortalKeySink& operator=(const PortalKeySink&) = delete;

    // Starts a keyboard session unless one runs; the desktop may ask the user. Call on a thread
    // with a Qt event loop. Raises std::runtime_error with a message for the user, naming the
    // desktop and what to allow, when refused or when no portal answers; calling again retries.
    // A call made while an earlier one still waits for the desktop raises too, and asks nothing.
    void StartSession();
    bool HasSession();
    // "RemoteDesktop portal (KDE)" and the like.
    std::string Description() const;
    // The desktop as the user knows it: "GNOME", "KDE Plasma", else what the session calls itself
    // ("sway"), or the portal's name when it does not say.
    std::string DesktopName() const;
    // `ended` runs on this object's thread when a running session ends without the program asking:
    // the desktop closed it (its "Stop" button), the portal left the bus, or a key was refused.
    // Its argument says which, for a support case. Keys are dropped from then on, and the next
    // StartSession asks the desktop again.
    void OnSessionEnded(std::function<void(const std::string& why)> ended);

    // Our own window while it has the focus (OwnWindowFocus), else 0.
    WindowId ForegroundWindow() override;
    // 1 for a virtual key that has a keysym, else 0: the desktop picks the key code.
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    void SendKey(const KeyEvent& event) override;
    // A reading: the input method in direct input while it is typed, and paced where it needs.
    void SendKeySequence(KeyEvent* events, std::size_t count) override;

    // `tell` runs once in a run, on the typing thread, when the input method does not switch to
    // direct input for a reading; empty: no one is told but stderr.
    void OnNoDirectInput(std::function<void()> tell);

  private slots:
    void OnClosed(const QDBusMessage& message);
    void OnPortalOwnerChanged(const QString& service, const QString& oldOwner,
                              const QString& newOwner);

  private:
    std::uint32_t PortalVersion(QString& error);
    std::string Refusal(const std::string& detail) const;
    QString CurrentSession();
    // StartSession's work: CreateSession, SelectDevices, Start.
    void AskForSession();
    void WatchClosed(const QString& session, bool watch);
    // Forgets `session` if it is still the running one and tells the owner; any thread.
    void EndSession(const QString& session, const std::string& why, bool closeIt);
    void SendKeysym(const QString& session, std::uint32_t keysym, bool pressed);
    void SendKeycode(const QString& session, std::uint32_t evdevCode, bool pressed);
    // One NotifyKeyboard* call; a refused key ends the session.
    void Notify(const char* method, const QString& session, std::uint32_t value, bool pressed);
    enum class Sent { Nothing, Key, NoSession };
    // SendKey's work, under sendMutex_: the event's keysym, where it has one.
    Sent SendLocked(const KeyEvent& event, bool paced);
    // With Fcitx 5 as KWin's input method, KWin hands each key to Fcitx 5, which hands it back
    // for the application, while KWin tells the application the Shift state at once: a Shift
    // that changes while a key is on its way through Fcitx 5 turns "S" into "s" and "," into
    // "<". Returns once Fcitx 5 has passed on the keys sent before.
    void AwaitFcitxForwarding();
    // A reading through Fcitx 5 on KDE as key codes of the compositor's own map, with a Shift of
    // our own: false, having sent nothing, where a key is not on the map.
    bool TypeAsKeycodes(KeyEvent* events, std::size_t count);
    void WakeKeyboard();

    QDBusConnection bus_;
    QDBusServiceWatcher portalWatch_;
    std::string desktop_;
    std::string restoreToken_;
    std::function<void(const std::string&)> keepToken_;
    std::function<void(const std::string&)> ended_;
    bool starting_ = false;    // a start waits for the portal (UI thread only)
    QString startingSession_;  // the session it is setting up
    bool startingSessionClosed_ = false;
    // Guards session_ alone, never held across a call to the portal: the window thread asks
    // HasSession while a key may wait seconds for the desktop.
    std::mutex stateMutex_;
    QString session_;       // the session's object path; empty while none runs
    std::string endedWhy_;  // why the last session ended
    // One key at a time, in order; held across each key's call.
    std::mutex sendMutex_;
    PortalKeysyms keysyms_;
    // An input method that converts letters is set to direct input for each reading; where the
    // application hands its keys to IBus over IBus's bus, each key waits for IBus's answer.
    std::unique_ptr<ImKeyGate> imGate_;
    // Read on the typing thread at the first reading that needs it.
    std::unique_ptr<CompositorKeymap> keymap_;
};

}  // namespace vantrel
