// Pty and PtyPort: openpty, close-on-exec ends, and a comN link in a config folder.
#include "PtyPort.h"

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace vantrel::test {

// Gives a test the device side of a serial line. Pty opens both ends and writes through the
// master; PtyPort adds a comN symlink to the slave's path in a ports folder, which Relink can
// point elsewhere. On destruction the link or folder goes first, then the base class closes the
// ends.
Pty::Pty(Line line) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
    if (line == Line::Raw) {
        termios raw{};
        if (tcgetattr(slave_, &raw) != 0) throw std::runtime_error("tcgetattr on the pty failed");
        // Raw mode stops the terminal from echoing, line-buffering or translating the bytes.
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
    }
}

Pty::~Pty() {
    Unplug();
}

void Pty::Write(const std::string& bytes) const {
    std::size_t done = 0;
    // write may take only part of the bytes, so the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("write to pty failed");
        done += static_cast<std::size_t>(n);
    }
}

void Pty::Unplug() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    // The -1 lets the destructor call this again after a test has unplugged the line.
    master_ = slave_ = -1;
}

PtyPort::PtyPort(int portNumber) : portNumber_(portNumber) {
    // mkdtemp fills in the Xs in place, so this has to be a writable array.
    char folder[] = "/tmp/vantrel-test-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
    configHome_ = folder;
    ownsConfigHome_ = true;
    setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
    std::filesystem::create_directories(configHome_ + "/MarloVantrel/ports");
    Relink(slavePath());
}

PtyPort::PtyPort(int portNumber, const std::string& configHome)
    : Pty(Line::Raw), portNumber_(portNumber), configHome_(configHome) {
    std::filesystem::create_directories(configHome_ + "/MarloVantrel/ports");
    Relink(slavePath());
}

PtyPort::~PtyPort() {
    std::error_code ec;
    if (ownsConfigHome_) {
        std::filesystem::remove_all(configHome_, ec);
    } else {
        std::filesystem::remove(LinkPath(), ec);
    }
}

std::string PtyPort::LinkPath() const {
    return configHome_ + "/MarloVantrel/ports/com" + std::to_string(portNumber_);
}

void PtyPort::Relink(const std::string& target) const {
    std::error_code ec;
    // create_symlink fails on an existing name, so the old link is removed first; ec absorbs a
    // removal error.
    std::filesystem::remove(LinkPath(), ec);
    std::filesystem::create_symlink(target, LinkPath());
}

}  // namespace vantrel::test
