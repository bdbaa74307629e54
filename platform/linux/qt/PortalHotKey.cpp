// PortalHotKey: a handle on one shortcut of the shared session.
#include "PortalHotKey.h"

namespace vantrel {

PortalHotKey::PortalHotKey(std::shared_ptr<PortalShortcuts> session, const QString& id,
                           std::function<void()> pressed,
                           std::function<void(HotKeyStatus)> answered,
                           const std::string& description)
    : session_(std::move(session)),
      id_(id),
      pressed_(std::move(pressed)),
      answered_(std::move(answered)),
      description_(QString::fromStdString(description)) {}

PortalHotKey::~PortalHotKey() {
    Unregister();
}

HotKeyStatus PortalHotKey::Register(const HotKey& hotKey) {
    if (!session_->HasBus()) return HotKeyStatus::Unavailable;
    session_->Set(id_, {hotKey, description_, pressed_, answered_});
    return HotKeyStatus::Pending;
}

void PortalHotKey::Unregister() {
    session_->Remove(id_);
}

}  // namespace vantrel
