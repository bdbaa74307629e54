// LinuxSerialDevice: termios2 for arbitrary rates, flock + TIOCEXCL for exclusive use, and a
// poll loop that ends a read after 2048 bytes or more than 100 ms of silence after a byte.
#include "LinuxSerialDevice.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DeviceGroupAdvice.h"
#include "PortDevicePath.h"
#include "SystemErrorText.h"
#include "serial/CSerialException.h"

namespace vantrel {
namespace {

constexpr int kReadIntervalMs = 100;

constexpr unsigned char kXon = 0x11;
constexpr unsigned char kXoff = 0x13;

tcflag_t ParityFlags(Parity parity) {
    switch (parity) {
        case Parity::NoParity:
            return 0;
        case Parity::Even:
            return PARENB;
        case Parity::Odd:
            return PARENB | PARODD;
        case Parity::Mark:  // with CMSPAR, PARODD chooses a parity bit that is always 1
            return PARENB | CMSPAR | PARODD;
        case Parity::Space:
            return PARENB | CMSPAR;
    }
    return 0;
}

// Raw bytes in both directions. With parity, errors are checked and marked (PARMRK) so the
// reader can count them; without, the line reads exactly as it always has. ISTRIP and INPCK
// also say "7 bits" and "parity" where the line cannot: a pseudo-terminal forces CS8 and clears
// PARENB, and a simulated scale behind one reads the framing from them.
void MakeRaw(struct termios2& t, std::uint32_t baudRate, const LineSettings& line) {
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | INPCK | IGNPAR | ISTRIP | INLCR | IGNCR | ICRNL |
                   IXON | IXOFF | IXANY);
    if (line.parity != Parity::NoParity) t.c_iflag |= INPCK | PARMRK;
    if (line.dataBits == 7) t.c_iflag |= ISTRIP;
    if (line.flow == FlowControl::XonXoff) t.c_iflag |= IXON | IXOFF;
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &=
        ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= (line.dataBits == 7 ? CS7 : CS8) | ParityFlags(line.parity) | CLOCAL | CREAD |
                 BOTHER | (BOTHER << IBSHIFT);
    if (line.stopBits == 2) t.c_cflag |= CSTOPB;
    if (line.flow == FlowControl::RtsCts) t.c_cflag |= CRTSCTS;
    t.c_ispeed = baudRate;
    t.c_ospeed = baudRate;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
}

[[noreturn]] void Fail(int code, const std::string& context) {
    const auto errorCode = static_cast<std::uint32_t>(code);
    ThrowSerialException(errorCode, context, SystemErrorText(errorCode));
}

}  // namespace

LinuxSerialDevice::LinuxSerialDevice() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

LinuxSerialDevice::~LinuxSerialDevice() {
    Close();
    if (fd_ >= 0) ::close(fd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::string LinuxSerialDevice::PortName() const {
    return "COM" + std::to_string(portNumber_);
}

std::string LinuxSerialDevice::Where(const char* step) const {
    return std::string(step) + " " + PortName() + " (" + path_ + ")";
}

bool LinuxSerialDevice::Open(int portNumber) {
    portNumber_ = portNumber;
    path_ = PortDevicePath(portNumber);
    if (path_.empty()) {
        openFailure_ = "Opening " + PortName() + ": no device is assigned to this port number";
        return false;
    }
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        openFailure_ = Where("Opening") + ": " + SystemErrorText(error);
        if (error == EACCES) openFailure_ += ". " + DeviceGroupAdvice(QueryDeviceAccess(path_));
        return false;
    }
    // A port held by another process fails like a missing one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        openFailure_ = Where("Opening") + ": the port is in use by another program";
        ::close(fd);
        return false;
    }
    (void)::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    open_ = true;
    openFailure_.clear();
    return true;
}

void LinuxSerialDevice::Configure(std::uint32_t baudRate, const LineSettings& line) {
    struct termios2 t;
    if (::ioctl(fd_, TCGETS2, &t) != 0) Fail(errno, Where("Configuring"));
    if (baudRate == 0) Fail(EINVAL, Where("Configuring"));
    MakeRaw(t, baudRate, line);
    if (::ioctl(fd_, TCSETS2, &t) != 0) Fail(errno, Where("Configuring"));
    if (line.raiseDtrRts) RaiseDtrRts();
    filter_.Reset(line, line.parity != Parity::NoParity);
}

void LinuxSerialDevice::RaiseDtrRts() {
    const int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd_, TIOCMBIS, &lines) == 0) return;
    // A device without modem lines (a pseudo-terminal) has nothing to raise.
    if (errno == ENOTTY || errno == EINVAL) return;
    Fail(errno, Where("Raising DTR and RTS on"));
}

void LinuxSerialDevice::PrepareReceive() {
    // The kernel's queues are fixed; dropping what they hold is all there is to set up.
    if (::ioctl(fd_, TCFLSH, TCIOFLUSH) != 0) Fail(errno, Where("Preparing"));
}

ReadResult LinuxSerialDevice::ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) {
    chunker_.SetEnabled(chunkAtLineEnd_);
    // Bytes held back after an earlier line end come first; a line among them goes out at once.
    std::uint32_t count = chunker_.TakeHeld(buffer, capacity);
    if (const std::uint32_t line = chunker_.CutAtLineEnd(buffer, count); line != 0) {
        return {ReadResult::Data, line, 0};
    }
    if (pendingError_ != 0 && count == 0) return {ReadResult::Failed, 0, pendingError_};
    if (pendingError_ != 0) return {ReadResult::Data, count, 0};
    auto failed = [&](std::uint32_t code) -> ReadResult {
        if (count == 0) return {ReadResult::Failed, 0, code};
        pendingError_ = code;  // deliver what arrived first, report next time
        return {ReadResult::Data, count, 0};
    };
    int timeout = count == 0 ? -1 : kReadIntervalMs;  // the first byte is awaited without limit
    for (;;) {
        struct pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        if (fds[1].revents != 0) return {ReadResult::Woken, 0, 0};
        if (ready == 0) return {ReadResult::Data, count, 0};
        const ssize_t got = ::read(fd_, buffer + count, capacity - count);
        if (got > 0) {
            // Bytes that end inside an error mark come with the next read.
            const std::uint32_t kept =
                filter_.Filter(buffer + count, static_cast<std::uint32_t>(got));
            if (kept == 0) continue;
            count += kept;
            if (const std::uint32_t line = chunker_.CutAtLineEnd(buffer, count); line != 0) {
                return {ReadResult::Data, line, 0};
            }
            if (count == capacity) return {ReadResult::Data, count, 0};
            timeout = kReadIntervalMs;
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // A hung-up line (the adapter or the far end is gone) reads as end of file or EIO.
        return failed(got < 0 ? static_cast<std::uint32_t>(errno) : EIO);
    }
}

WriteResult LinuxSerialDevice::Write(const std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t done = 0;
    while (done < count) {
        struct pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return {WriteResult::Failed, static_cast<std::uint32_t>(errno)};
        }
        if (fds[1].revents != 0) return {WriteResult::Woken, 0};
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (fds[0].revents & POLLOUT) == 0) {
            return {WriteResult::Failed, EIO};
        }
        const ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::uint32_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return {WriteResult::Failed, static_cast<std::uint32_t>(errno)};
        }
    }
    return {WriteResult::Written, 0};
}

void LinuxSerialDevice::Wake() {
    const std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

void LinuxSerialDevice::Close() {
    if (!open_) return;
    open_ = false;
    Wake();
    (void)::ioctl(fd_, TIOCNXCL);
    // Release the device now, but keep the descriptor number valid until this object dies: a
    // reader left running must never read a descriptor that a later open has reused.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup3(null, fd_, O_CLOEXEC);
        ::close(null);
    } else {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vantrel
