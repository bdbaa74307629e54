// The key sink through the XDG desktop portal's RemoteDesktop interface (GNOME, KDE Plasma).
#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <mutex>
#include <string>

#include "PortalKeysyms.h"
#include "keys/KeySink.h"

namespace vantrel {

class PortalKeySink : public KeySink {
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
    void StartSession();
    bool HasSession();
    // "RemoteDesktop portal (KDE)" and the like.
    std::string Description() const;

    // Our own window while it has the focus (OwnWindowFocus), else 0.
    WindowId ForegroundWindow() override;
    // 1 for a virtual key that has a keysym, else 0: the desktop picks the key code.
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    void SendKey(const KeyEvent& event) override;

  private:
    std::uint32_t PortalVersion(QString& error);
    std::string Refusal(const std::string& detail) const;
    QString CurrentSession();
    void SendKeysym(const QString& session, std::uint32_t keysym, bool pressed);
    void WakeKeyboard();

    QDBusConnection bus_;
    std::string desktop_;
    std::string restoreToken_;
    std::function<void(const std::string&)> keepToken_;
    // Guards session_ alone, never held across a call to the portal: the window thread asks
    // HasSession while a key may wait seconds for the desktop.
    std::mutex stateMutex_;
    QString session_;  // the session's object path; empty while none runs
    // One key at a time, in order; held across each key's call.
    std::mutex sendMutex_;
    PortalKeysyms keysyms_;
    bool failed_ = false;
};

}  // namespace vantrel
