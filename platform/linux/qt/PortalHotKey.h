// One global hot key through the desktop portal's GlobalShortcuts (KDE Plasma, newer GNOME),
// bound in the program's one shortcuts session beside the other keys that are set.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "GlobalHotKey.h"
#include "PortalShortcuts.h"

namespace vantrel {

class PortalHotKey : public GlobalHotKey {
  public:
    // The ids the keys are bound under; the desktop shows them with their descriptions and keeps
    // the user's own choice of key under them.
    static constexpr const char* kAskId = "ask-scale";
    static constexpr const char* kZeroId = "zero-scale";
    static constexpr const char* kTareId = "tare-scale";

    PortalHotKey(std::shared_ptr<PortalShortcuts> session, const QString& id,
                 std::function<void()> pressed, std::function<void(HotKeyStatus)> answered,
                 const std::string& description);
    ~PortalHotKey() override;

    // Pending while the portal is asked, one call after another on the event loop (the desktop
    // may ask the user); `answered` then says Registered, Taken or Unavailable. Unavailable at
    // once without a session bus.
    HotKeyStatus Register(const HotKey& hotKey) override;
    void Unregister() override;

  private:
    std::shared_ptr<PortalShortcuts> session_;
    QString id_;
    std::function<void()> pressed_;
    std::function<void(HotKeyStatus)> answered_;
    QString description_;
};

}  // namespace vantrel
