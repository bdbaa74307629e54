// LinuxNetworkLink: a new LinuxTcpStream for every attempt.
#include "LinuxNetworkLink.h"

#include "LinuxTcpStream.h"
#include "SystemErrorText.h"

namespace vantrel {

NetworkLink LinuxNetworkLink(const NetAddress& address,
                             std::function<void(const std::string&)> notice) {
    NetworkLink link;
    link.address = address;
    link.makeStream = [] { return std::make_unique<LinuxTcpStream>(); };
    link.errorText = SystemErrorText;
    link.notice = std::move(notice);
    return link;
}

}  // namespace vantrel
