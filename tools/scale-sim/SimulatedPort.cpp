// SimulatedPort: the pty, the comN link, who holds the line, and the model in both directions.
#include "SimulatedPort.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "PortDevicePath.h"

namespace vantrel::scalesim {
namespace {

// Runs one simulated serial device on a pseudo-terminal: the constructor opens both sides and may
// link the terminal side, then Send and Receive move bytes through the master side. Each transfer
// turns bytes into line levels with Serialise and back into frames with scalesim::Receive, with
// the device's own line at one end and the settings from ProgramLine at the other. Those settings
// are read afresh for each transfer, so a change by the program counts from the next one. Send
// first asks ProgramHolds and drops the bytes when nobody has the line.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

bool IsNumber(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9') return false;
    }
    return true;
}

// Whether process `pid` has a descriptor open on the character device `device`.
bool ProcessHolds(const std::string& pid, dev_t device) {
    const std::string folder = "/proc/" + pid + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (fds == nullptr) return false;
    bool holds = false;
    while (const dirent* entry = readdir(fds)) {
        if (!IsNumber(entry->d_name)) continue;
        struct stat st {};
        const std::string path = folder + "/" + entry->d_name;
        // stat follows the /proc entry to the open file itself, and comparing device numbers
        // matches it whether the program opened the comN link or the pts path.
        if (stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) {
            holds = true;
            break;
        }
    }
    closedir(fds);
    return holds;
}

bool AnyOtherProcessHolds(dev_t device) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return false;
    const std::string self = std::to_string(getpid());
    bool holds = false;
    while (const dirent* entry = readdir(proc)) {
        // The simulator holds the terminal side itself, so searching its own descriptors would
        // always find a holder.
        if (!IsNumber(entry->d_name) || self == entry->d_name) continue;
        if (ProcessHolds(entry->d_name, device)) {
            holds = true;
            break;
        }
    }
    closedir(proc);
    return holds;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the bytes; the next round goes on from there.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ErrorRules RulesOf(const TerminalLine& terminal) {
    ErrorRules rules;
    rules.checksParity = terminal.checksParity;
    rules.ignoresErrors = terminal.ignoresErrors;
    rules.zeroForErrors = terminal.checksParity && !terminal.marksErrors;
    rules.ignoresBreak = terminal.ignoresBreak;
    return rules;
}

SimulatedPort::SimulatedPort(int port, const LineEnd& own) : own_(own) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Fail("no pseudo-terminal");
    device_ = ptsname(master_);
    // Opened before any program, and held: the settings belong to the terminal, so they stay
    // between the program's openings and tcgetattr here shows what the program set.
    terminal_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (terminal_ < 0 || tcgetattr(terminal_, &raw) != 0) Fail(device_);
    // Without raw mode the terminal would echo the device's bytes back to the master and hold
    // input until a line end.
    cfmakeraw(&raw);
    cfsetspeed(&raw, B9600);
    tcsetattr(terminal_, TCSANOW, &raw);
    struct stat st {};
    if (fstat(terminal_, &st) != 0) Fail(device_);
    terminalDevice_ = st.st_rdev;
    if (port == 0) return;
    link_ = PortLinkFolder() / ("com" + std::to_string(port));
    std::error_code ec;
    std::filesystem::create_directories(link_.parent_path(), ec);
    // A link left from an earlier run would make create_symlink fail. Only the last ec is tested,
    // since a missing folder or a name still taken makes that call fail too.
    std::filesystem::remove(link_, ec);
    std::filesystem::create_symlink(device_, link_, ec);
    if (ec) throw std::runtime_error("cannot link " + link_.string() + ": " + ec.message());
}

SimulatedPort::~SimulatedPort() {
    if (!link_.empty()) {
        std::error_code ec;
        std::filesystem::remove(link_, ec);
    }
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
}

bool SimulatedPort::ProgramHolds() const {
    int exclusive = 0;
    if (ioctl(terminal_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) return true;
    // The lock is only a probe: a shared request is refused while another opening has an exclusive
    // lock. It is released at once so that it does not block the program's own flock.
    if (flock(terminal_, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    flock(terminal_, LOCK_UN);
    const auto now = std::chrono::steady_clock::now();
    // Walking /proc is costly, so a result serves for 250 ms: a program that closes 100 ms after a
    // search may still be reported as holding for another 150 ms.
    if (now - lastSearch_ >= std::chrono::milliseconds(250)) {
        foundInSearch_ = AnyOtherProcessHolds(terminalDevice_);
        lastSearch_ = now;
    }
    return foundInSearch_;
}

TerminalLine SimulatedPort::ProgramLine() const {
    TerminalLine terminal;
    ReadTerminalLine(terminal_, terminal);
    // With the switch on, 8E1 reads as 7E1, while 8N1 stays as it is.
    if (parityMeansSevenBits_ && terminal.line.parity != Parity::NoParity) terminal.line.dataBits = 7;
    return terminal;
}

bool SimulatedPort::Send(const std::string& bytes) const {
    if (!ProgramHolds()) return true;  // into the void, as a scale on an unread line
    const TerminalLine program = ProgramLine();
    // The qualifier is needed because plain Receive would name the member function here.
    const std::vector<ReceivedFrame> frames = scalesim::Receive(
        Serialise(bytes, own_.line), own_.baudRate, {program.baudRate, program.line});
    return WriteAll(master_, Deliver(frames, RulesOf(program)));
}

bool SimulatedPort::Receive(int timeoutMs, std::string& accepted) const {
    accepted.clear();
    struct pollfd fd = {master_, POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return true;
    char bytes[512];
    const ssize_t got = read(master_, bytes, sizeof bytes);
    // These errors count as nothing received: the call returns true with accepted empty, just as
    // on a timeout.
    if (got < 0) return errno == EINTR || errno == EAGAIN || errno == EIO;
    const TerminalLine program = ProgramLine();
    const std::vector<ReceivedFrame> frames = scalesim::Receive(
        Serialise(std::string(bytes, static_cast<std::size_t>(got)), program.line),
        program.baudRate, own_);
    accepted = AcceptWithoutErrors(frames);
    return true;
}

}  // namespace vantrel::scalesim
