// PtyPort: openpty plus a comN link in a temporary config folder.
#include "PtyPort.h"

#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace vantrel::test {

// Port N is made to lead to a new pseudo-terminal: a temporary folder becomes XDG_CONFIG_HOME and
// holds a comN link to the slave side. The variable is process-wide, so the latest PtyPort decides
// where ports are looked up. Write feeds the master side, whose bytes a reader of the slave
// receives, and the destructor removes the folder.
PtyPort::PtyPort(int portNumber) : portNumber_(portNumber) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    slavePath_ = name;
    char folder[] = "/tmp/vantrel-test-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
    configHome_ = folder;
    setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
    std::filesystem::create_directories(configHome_ + "/MarloVantrel/ports");
    Relink(slavePath_);
}

PtyPort::~PtyPort() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    std::error_code ec;
    std::filesystem::remove_all(configHome_, ec);
}

std::string PtyPort::LinkPath() const {
    return configHome_ + "/MarloVantrel/ports/com" + std::to_string(portNumber_);
}

void PtyPort::Relink(const std::string& target) const {
    std::error_code ec;
    // Creating a link fails when the name exists, so the old one goes first; its target is
    // untouched.
    std::filesystem::remove(LinkPath(), ec);
    std::filesystem::create_symlink(target, LinkPath());
}

void PtyPort::Write(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the next one continues at done.
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("write to pty failed");
        done += static_cast<std::size_t>(n);
    }
}

void PtyPort::Unplug() {
    close(master_);
    // Marked as closed, so the destructor does not close a number that has since been reused.
    master_ = -1;
    close(slave_);
    slave_ = -1;
}

}  // namespace vantrel::test
