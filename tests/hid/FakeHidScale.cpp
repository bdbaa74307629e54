// A HID scale for tests: a FUSE file that answers reads with reports at the scale's pace and
// the hidraw ioctls with its identity and report descriptor; when its reports run out it is
// unplugged (the file system goes away); the "zero scale" output report zeroes it as on a shipping
// scale. Standard output gets "report N NANOSECONDS" as each report leaves (steady clock), and
// "zeroed RAW" for each zeroing.
#define FUSE_USE_VERSION 35
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kNode = "/hidraw0";

struct Scale {
    std::vector<std::vector<std::uint8_t>> reports;
    std::size_t next = 0;
    std::string descriptor;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::chrono::milliseconds interval{20};
    std::chrono::steady_clock::time_point lastReport;
    bool refuseOpen = false;
    bool readOnly = false;  // opens for writing are refused
    int zeroOffset = 0;     // the raw weight the last "zero scale" took off
    bool zeroed = false;
    std::size_t holdUntilZeroed = SIZE_MAX;  // the report sent again and again until zeroed
};

Scale scale;
// Guards the report times and the poll handle between the FUSE loop and the poll notifier.
std::mutex timing;
std::condition_variable pollAsked;
fuse_pollhandle* pendingPoll = nullptr;

std::chrono::steady_clock::time_point NextReportDue() {
    return scale.lastReport + scale.interval;
}

// Tells the kernel, when the next report is due, that a poll waiting on the file may end: the
// reader then sleeps in poll() as on a real hidraw node.
void NotifyPolls() {
    std::unique_lock<std::mutex> lock(timing);
    for (;;) {
        pollAsked.wait(lock, [] { return pendingPoll != nullptr; });
        // Woken early (a new poll, a report read meanwhile): wait again for the time now due.
        pollAsked.wait_until(lock, NextReportDue());
        if (std::chrono::steady_clock::now() < NextReportDue()) continue;
        fuse_notify_poll(pendingPoll);
        fuse_pollhandle_destroy(pendingPoll);
        pendingPoll = nullptr;
    }
}

int Poll(const char*, fuse_file_info*, fuse_pollhandle* handle, unsigned* events) {
    std::lock_guard<std::mutex> lock(timing);
    if (handle != nullptr) {
        if (pendingPoll != nullptr) fuse_pollhandle_destroy(pendingPoll);
        pendingPoll = handle;
        pollAsked.notify_one();
    }
    *events = std::chrono::steady_clock::now() >= NextReportDue() ? POLLIN : 0;
    return 0;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, kNode) != 0) return -ENOENT;
    st->st_mode = S_IFREG | 0666;
    st->st_nlink = 1;
    return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    if (std::strcmp(path, "/") != 0) return -ENOENT;
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, kNode + 1, nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    if (std::strcmp(path, kNode) != 0) return -ENOENT;
    // The way a node without the udev rule answers a desktop user.
    if (scale.refuseOpen) return -EACCES;
    if (scale.readOnly && (file->flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    file->direct_io = 1;
    file->nonseekable = 1;
    return 0;
}

int RawWeight(const std::vector<std::uint8_t>& report) {
    return report[4] | report[5] << 8;
}

// A reading report as the scale shows it after zeroing: what it weighs less what was on it
// then, at zero or under zero as a real scale says.
std::vector<std::uint8_t> Zeroed(std::vector<std::uint8_t> report) {
    if (scale.zeroOffset == 0 || report.size() != 6 || (report[0] != 3 && report[0] != 4)) {
        return report;
    }
    constexpr std::uint8_t kAtZero = 2, kMoving = 3, kStable = 4, kUnderZero = 5;
    const int weight = RawWeight(report) - scale.zeroOffset;
    const int shown = weight < 0 ? -weight : weight;
    report[4] = static_cast<std::uint8_t>(shown & 0xFF);
    report[5] = static_cast<std::uint8_t>(shown >> 8);
    if (report[1] == kMoving) return report;
    report[1] = weight < 0 ? kUnderZero : weight == 0 ? kAtZero : kStable;
    return report;
}

// The control output report: "zero scale" (bit 1) makes the weight on it now read as zero.
int Write(const char*, const char* data, size_t size, off_t, fuse_file_info*) {
    if (size != 2 || data[0] != 2) return -EINVAL;
    if ((data[1] & 2) == 0) return static_cast<int>(size);
    // What is on the scale now: the report sent last (the held one is sent again next).
    const bool held = scale.next == scale.holdUntilZeroed && !scale.zeroed;
    const std::size_t current = held || scale.next == 0 ? scale.next : scale.next - 1;
    if (current < scale.reports.size() && scale.reports[current].size() == 6) {
        scale.zeroOffset = RawWeight(scale.reports[current]);
    }
    scale.zeroed = true;
    std::printf("zeroed %d\n", scale.zeroOffset);
    std::fflush(stdout);
    return static_cast<int>(size);
}

// One report per read, at the scale's pace, as hidraw gives them.
int Read(const char*, char* buffer, size_t size, off_t, fuse_file_info*) {
    std::unique_lock<std::mutex> lock(timing);
    const auto due = NextReportDue();
    lock.unlock();
    std::this_thread::sleep_until(due);
    lock.lock();
    scale.lastReport = std::chrono::steady_clock::now();
    lock.unlock();
    if (scale.next == scale.reports.size()) {
        fuse_exit(fuse_get_context()->fuse);
        return -ENODEV;
    }
    const bool held = scale.next == scale.holdUntilZeroed && !scale.zeroed;
    const std::vector<std::uint8_t> report =
        Zeroed(scale.reports[held ? scale.next : scale.next++]);
    const std::size_t count = std::min(size, report.size());
    std::memcpy(buffer, report.data(), count);
    // When each report left, on the clock every process shares, for latency figures.
    const auto sent = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("report %zu %lld\n", scale.next,
                static_cast<long long>(std::chrono::nanoseconds(sent).count()));
    std::fflush(stdout);
    return static_cast<int>(count);
}

int Ioctl(const char*, unsigned int command, void*, fuse_file_info*, unsigned int flags,
          void* data) {
    if (flags & FUSE_IOCTL_COMPAT) return -ENOSYS;
    if (command == HIDIOCGRAWINFO) {
        auto* info = static_cast<hidraw_devinfo*>(data);
        info->bustype = 3;
        info->vendor = static_cast<__s16>(scale.vendor);
        info->product = static_cast<__s16>(scale.product);
        return 0;
    }
    if (command == HIDIOCGRDESCSIZE) {
        *static_cast<int*>(data) = static_cast<int>(scale.descriptor.size());
        return 0;
    }
    if (command == HIDIOCGRDESC) {
        auto* descriptor = static_cast<hidraw_report_descriptor*>(data);
        descriptor->size = static_cast<__u32>(scale.descriptor.size());
        std::memcpy(descriptor->value, scale.descriptor.data(), scale.descriptor.size());
        return 0;
    }
    return -ENOTTY;
}

// Lines "COUNT HEX HEX ...": the report COUNT times in a row, or with COUNT 0 (once in a script)
// until the scale is zeroed; '#' starts a comment.
bool ReadScript(const char* path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int count = 0;
        fields >> count;
        std::vector<std::uint8_t> report;
        unsigned byte = 0;
        while (fields >> std::hex >> byte) report.push_back(static_cast<std::uint8_t>(byte));
        if (count < 0 || report.empty()) return false;
        if (count == 0) scale.holdUntilZeroed = scale.reports.size();
        for (int i = 0; i < std::max(count, 1); ++i) scale.reports.push_back(report);
    }
    return in.eof();
}

bool ReadDescriptor(const char* path) {
    std::ifstream in(path, std::ios::binary);
    scale.descriptor.assign(std::istreambuf_iterator<char>(in), {});
    return in.good() || in.eof();
}

}  // namespace

// fake-hid-scale MOUNTPOINT DESCRIPTOR_FILE VENDOR PRODUCT INTERVAL_MS SCRIPT
//                [refuse-open | read-only]
int main(int argc, char** argv) {
    if (argc < 7 || !ReadDescriptor(argv[2]) || !ReadScript(argv[6])) {
        std::fprintf(stderr,
                     "usage: fake-hid-scale MOUNTPOINT DESCRIPTOR VENDOR PRODUCT INTERVAL_MS "
                     "SCRIPT [refuse-open | read-only]\n");
        return 2;
    }
    scale.vendor = static_cast<std::uint16_t>(std::strtoul(argv[3], nullptr, 16));
    scale.product = static_cast<std::uint16_t>(std::strtoul(argv[4], nullptr, 16));
    scale.interval = std::chrono::milliseconds(std::atoi(argv[5]));
    scale.refuseOpen = argc > 7 && std::strcmp(argv[7], "refuse-open") == 0;
    scale.readOnly = argc > 7 && std::strcmp(argv[7], "read-only") == 0;
    scale.lastReport = std::chrono::steady_clock::now();
    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.ioctl = Ioctl;
    operations.poll = Poll;
    // The notifier takes no signal: SIGTERM must reach the FUSE loop, which ends on it.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread(NotifyPolls).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    char name[] = "fake-hid-scale";
    char foreground[] = "-f";
    char singleThread[] = "-s";
    char* fuseArgs[] = {name, foreground, singleThread, argv[1], nullptr};
    const int status = fuse_main(4, fuseArgs, &operations, nullptr);
    // Ends without destroying the notifier's condition variable under its wait, which blocks.
    std::fflush(stdout);
    std::_Exit(status);
}
