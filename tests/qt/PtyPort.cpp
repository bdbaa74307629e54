// Opening, linking, writing and hanging up the test's pseudo-terminal.
#include "PtyPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>

#include "PortDevicePath.h"

namespace vantrel::desktoptest {

// Builds a raw pseudo-terminal behind a comN symlink and feeds bytes into its master end. The
// constructor sets link_ last, so after an early failure ok() is false and the destructor has no
// link to remove.
PtyPort::PtyPort(int portNumber) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        HangUp();
        return;
    }
    device_ = ptsname(master_);
    // Held so the line stays raw and open between the program's openings.
    slave_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || tcgetattr(slave_, &raw) != 0) {
        HangUp();
        return;
    }
    // Raw mode turns off echo and the translation of CR and LF, so the reader gets the bytes
    // exactly as sent.
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    const auto link = PortLinkFolder() / ("com" + std::to_string(portNumber));
    std::error_code ec;
    std::filesystem::create_directories(link.parent_path(), ec);
    // create_symlink fails on an existing name, so a link left by an earlier run has to go first.
    std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(device_, link, ec);
    link_ = link.string();
}

PtyPort::~PtyPort() {
    HangUp();
    std::error_code ec;
    if (!link_.empty()) std::filesystem::remove(link_, ec);
}

bool PtyPort::Send(const std::string& bytes) {
    return master_ >= 0 &&
           write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// Resetting both descriptors to -1 lets the destructor call this again without closing them twice.
void PtyPort::HangUp() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    slave_ = master_ = -1;
}

}  // namespace vantrel::desktoptest
