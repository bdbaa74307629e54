// Under Wayland the program's X connection, if any, goes to XWayland, whose grabs see keys only
// while one of its own windows has the focus: there only the portal gives a global key.
#include "GlobalHotKey.h"

#include "KeySinkChoice.h"
#include "PortalHotKey.h"
#include "X11HotKey.h"

namespace vantrel {

std::unique_ptr<GlobalHotKey> MakeGlobalHotKey(std::function<void()> pressed,
                                               std::function<void(HotKeyStatus)> answered,
                                               const std::string& description) {
    if (IsWaylandSession()) {
        return std::make_unique<PortalHotKey>(std::move(pressed), std::move(answered), description);
    }
    return std::make_unique<X11HotKey>(std::move(pressed));
}

std::unique_ptr<GlobalHotKey> MakeCommandHotKey(std::function<void()> pressed) {
    if (IsWaylandSession()) return nullptr;
    return std::make_unique<X11HotKey>(std::move(pressed));
}

}  // namespace vantrel
