// The global hot key of the Linux program, and the choice of the desktop's way to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/SettingsController.h"

namespace vantrel {

class GlobalHotKey {
  public:
    virtual ~GlobalHotKey() = default;
    // Replaces the key held before. Pending when the desktop answers later, through the
    // `answered` callback given at construction.
    virtual HotKeyStatus Register(const HotKey& hotKey) = 0;
    virtual void Unregister() = 0;
};

// A key grab on X11; on a Wayland session the desktop portal's GlobalShortcuts (where the
// desktop offers none, each registration is answered Unavailable). `pressed` runs on each press,
// `answered` with the late answer to a Pending registration; both on the UI thread.
// `description` is what the desktop shows for the key (its settings list the portal's keys).
std::unique_ptr<GlobalHotKey> MakeGlobalHotKey(std::function<void()> pressed,
                                               std::function<void(HotKeyStatus)> answered,
                                               const std::string& description);

// The key of zero or tare (`command`), the same way; on Wayland it is bound in the same portal
// session as the request's key, so the desktop asks once for all of them.
std::unique_ptr<GlobalHotKey> MakeCommandHotKey(ScaleCommand command, std::function<void()> pressed,
                                                std::function<void(HotKeyStatus)> answered,
                                                const std::string& description);

}  // namespace vantrel
