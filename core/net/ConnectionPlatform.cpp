// ConnectionPlatform: network devices with the system's streams and error texts.
#include "ConnectionPlatform.h"

#include "NetworkDevice.h"

namespace vantrel {

void ConnectionPlatform::UseNetwork(NetworkLink link) {
    if (!link.makeStream) link.makeStream = [this] { return system_.MakeStream(); };
    if (!link.errorText) {
        link.errorText = [this](std::uint32_t code) { return system_.ErrorText(code); };
    }
    network_ = std::move(link);
}

std::shared_ptr<SerialDevice> ConnectionPlatform::MakeDevice() {
    if (network_) return std::make_shared<NetworkDevice>(*network_);
    return system_.MakeDevice();
}

}  // namespace vantrel
