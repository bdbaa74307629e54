// Under Wayland the program's X connection, if any, goes to XWayland, whose grabs see keys only
// while one of its own windows has the focus: there only the portal gives a global key.
#include "GlobalHotKey.h"

#include "KeySinkChoice.h"
#include "PortalHotKey.h"
#include "X11HotKey.h"

namespace vantrel {
namespace {

// One session for every key of the program, while any of them lives.
std::shared_ptr<PortalShortcuts> ProgramShortcuts() {
    static std::weak_ptr<PortalShortcuts> shared;
    std::shared_ptr<PortalShortcuts> session = shared.lock();
    if (session == nullptr) {
        session = std::make_shared<PortalShortcuts>();
        shared = session;
    }
    return session;
}

std::unique_ptr<GlobalHotKey> MakeHotKey(const QString& id, std::function<void()> pressed,
                                         std::function<void(HotKeyStatus)> answered,
                                         const std::string& description) {
    if (IsWaylandSession()) {
        return std::make_unique<PortalHotKey>(ProgramShortcuts(), id, std::move(pressed),
                                              std::move(answered), description);
    }
    return std::make_unique<X11HotKey>(std::move(pressed));
}

}  // namespace

std::unique_ptr<GlobalHotKey> MakeGlobalHotKey(std::function<void()> pressed,
                                               std::function<void(HotKeyStatus)> answered,
                                               const std::string& description) {
    return MakeHotKey(PortalHotKey::kAskId, std::move(pressed), std::move(answered), description);
}

std::unique_ptr<GlobalHotKey> MakeCommandHotKey(ScaleCommand command, std::function<void()> pressed,
                                                std::function<void(HotKeyStatus)> answered,
                                                const std::string& description) {
    const QString id =
        command == ScaleCommand::Tare ? PortalHotKey::kTareId : PortalHotKey::kZeroId;
    return MakeHotKey(id, std::move(pressed), std::move(answered), description);
}

}  // namespace vantrel
