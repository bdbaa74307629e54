// NetworkPlatform: network devices with the program's own error texts.
#include "NetworkPlatform.h"

#include "NetworkDevice.h"

namespace vantrel {

NetworkPlatform::NetworkPlatform(SerialPlatform& system, NetworkLink link)
    : system_(system), link_(std::move(link)) {
    if (!link_.errorText) {
        link_.errorText = [this](std::uint32_t code) { return system_.ErrorText(code); };
    }
}

std::shared_ptr<SerialDevice> NetworkPlatform::MakeDevice() {
    return std::make_shared<NetworkDevice>(link_);
}

}  // namespace vantrel
