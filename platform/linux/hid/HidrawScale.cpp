// hidraw: open, the identity and descriptor ioctls, and reads that a wake can interrupt.
#include "HidrawScale.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HidUevent.h"
#include "SystemErrorText.h"
#include "hid/HidDeviceName.h"
#include "hid/HidScaleDescriptor.h"

namespace vantrel {
namespace {

// A scale's node is opened, checked by ioctl to be a scale, and then read report by report until
// it fails or is woken. The device descriptor lives from one successful open to the next close,
// while the wake eventfd lasts as long as the object. Reading polls both, which lets another
// thread end a wait that has no time limit. Failures while opening leave their text in
// openFailure_ and the device closed.
constexpr const char* kPermissionFix =
    ": permission denied. The udev rule of the Vantrel package (70-vantrel-hid-scales.rules) "
    "gives the desktop user access to the HID scales it knows; unplug the scale and plug it in "
    "again after installing it, or add a rule for this vendor and product to "
    "/etc/udev/rules.d";

}  // namespace

// Non-blocking matters for the drain in ReadIdentity: with no wake pending, a blocking read there
// would hang the opening.
HidrawScale::HidrawScale() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

HidrawScale::~HidrawScale() {
    Close();
    if (wake_ >= 0) close(wake_);
}

// The message is already built when this runs, so Close cannot disturb the errno its text came
// from.
bool HidrawScale::Fail(std::string message) {
    openFailure_ = std::move(message);
    Close();
    return false;
}

bool HidrawScale::Open(const std::string& path, const std::string& name) {
    Close();
    openFailure_.clear();
    const std::string device = name.empty() ? path : name + " at " + path;
    // Written to as well: zeroing the scale is an output report; a node the user may only read
    // is still read. Not blocking: a read ends at once, so only the poll waits, and a wake ends
    // that.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    fd_ = open(path.c_str(), O_RDWR | kFlags);
    // On a descriptor opened this way WriteReport returns false, while Read works as usual.
    if (fd_ < 0 && errno == EACCES) fd_ = open(path.c_str(), O_RDONLY | kFlags);
    if (fd_ < 0) {
        // Saved at once, since building the strings below may change errno.
        const int error = errno;
        if (error == EACCES || error == EPERM) {
            return Fail("cannot open the HID scale " + device + kPermissionFix);
        }
        if (error == ENOENT || error == ENODEV || error == ENXIO) {
            return Fail("the HID scale " + device + " is not there: is it plugged in?");
        }
        return Fail("cannot open the HID scale " + device + ": " + SystemErrorText(error));
    }
    struct stat status {};
    if (fstat(fd_, &status) != 0 || !(S_ISCHR(status.st_mode) || S_ISREG(status.st_mode))) {
        return Fail(path + " is not a HID device");
    }
    return ReadIdentity(path, name);
}

bool HidrawScale::ReadIdentity(const std::string& path, const std::string& name) {
    hidraw_devinfo info{};
    int size = 0;
    if (ioctl(fd_, HIDIOCGRAWINFO, &info) != 0 || ioctl(fd_, HIDIOCGRDESCSIZE, &size) != 0 ||
        size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return Fail(path + " is not a HID device: " + SystemErrorText(errno));
    }
    hidraw_report_descriptor descriptor{};
    // The kernel takes the number of bytes to copy from this field, so it must be set before the
    // call.
    descriptor.size = static_cast<__u32>(size);
    if (ioctl(fd_, HIDIOCGRDESC, &descriptor) != 0) {
        return Fail("cannot read the report descriptor of " + path + ": " + SystemErrorText(errno));
    }
    // The kernel struct holds these as signed 16-bit values; the cast turns -32759 back into
    // 0x8009.
    vendor_ = static_cast<std::uint16_t>(info.vendor);
    product_ = static_cast<std::uint16_t>(info.product);
    const std::string ids = VendorProductText(vendor_, product_);
    // Set before the scale check because its message uses the name, as does ReadFailure later.
    name_ = name.empty() ? "HID device " + ids + " at " + path : name + " at " + path;
    if (!DescribesHidScale(descriptor.value, descriptor.size)) {
        return Fail("the " + name_ +
                    " is not a scale: its report descriptor names no Scales "
                    "collection (usage page 0x8D)");
    }
    // A wake left over from an earlier opening must not end the first read.
    std::uint64_t drained = 0;
    (void)!read(wake_, &drained, sizeof drained);
    return true;
}

// A wake is reported but not consumed here: after one, each further Read returns Woken until the
// next successful Open drains the eventfd.
HidReadResult HidrawScale::Read(std::uint8_t* buffer, std::size_t capacity) {
    if (fd_ < 0) return {HidReadResult::Failed, 0, EBADF};
    for (;;) {
        pollfd waits[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        while (poll(waits, 2, -1) < 0) {
            if (errno != EINTR)
                return {HidReadResult::Failed, 0, static_cast<std::uint32_t>(errno)};
        }
        if (waits[1].revents & POLLIN) return {HidReadResult::Woken, 0, 0};
        // A hang-up with input still pending is not a failure yet; the waiting report is read
        // first.
        if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL) && !(waits[0].revents & POLLIN)) {
            return {HidReadResult::Failed, 0, ENODEV};
        }
        ssize_t count;
        do {
            count = read(fd_, buffer, capacity);
        } while (count < 0 && errno == EINTR);
        if (count > 0) return {HidReadResult::Report, static_cast<std::size_t>(count), 0};
        // Another reader of the node took the report the poll saw.
        if (count < 0 && errno == EAGAIN) continue;
        // A read of zero bytes sets no errno, so it is reported as ENODEV.
        return {HidReadResult::Failed, 0, static_cast<std::uint32_t>(count == 0 ? ENODEV : errno)};
    }
}

// The write adds to a counter that stays readable, so a wake sent just before Read starts polling
// still ends that poll. Several wakes merge into one.
void HidrawScale::Wake() {
    const std::uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
}

bool HidrawScale::WriteReport(const std::uint8_t* report, std::size_t size) {
    if (fd_ < 0) return false;
    ssize_t count;
    do {
        count = write(fd_, report, size);
    } while (count < 0 && errno == EINTR);
    // One write carries one whole report, so a short count is a failure and the rest is not sent.
    return count == static_cast<ssize_t>(size);
}

// May be called repeatedly. On Linux, closing a descriptor does not end a poll already waiting on
// it, so a blocked reader has to be woken first.
void HidrawScale::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::string HidrawScale::ReadFailure(std::uint32_t errorCode) const {
    return "the " + name_ + " is gone (unplugged?): " + ErrorText(errorCode);
}

std::string HidrawScale::ErrorText(std::uint32_t errorCode) const {
    return SystemErrorText(errorCode);
}

}  // namespace vantrel
