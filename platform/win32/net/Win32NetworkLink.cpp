// Win32NetworkLink: a new Win32TcpStream for every attempt.
#include "Win32NetworkLink.h"

#include "SystemErrorText.h"
#include "Win32TcpStream.h"

namespace vantrel {

// Only assembles the link: no socket is opened here, and each makeStream call builds a separate,
// unconnected stream, because a woken stream cannot be used again.
NetworkLink Win32NetworkLink(const NetAddress& address,
                             std::function<void(const std::string&)> notice) {
    NetworkLink link;
    link.address = address;
    link.makeStream = [] { return std::make_unique<Win32TcpStream>(); };
    link.errorText = SystemErrorText;
    link.notice = std::move(notice);
    return link;
}

}  // namespace vantrel
