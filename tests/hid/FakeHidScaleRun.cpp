// Builds the folder, starts fake-hid-scale on it and takes it down again.
#include "FakeHidScaleRun.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ChildProcess.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AsString(const ReportBytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

ReportBytes ScaleDescriptor() {
    return {0x05, 0x8D, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x09, 0x20, 0xA1,
            0x02, 0x15, 0x00, 0x25, 0x0F, 0x75, 0x08, 0x95, 0x01, 0x09, 0x70,
            0x81, 0x02, 0x09, 0x40, 0x75, 0x10, 0x95, 0x01, 0x81, 0x02, 0xC0,
            0x85, 0x02, 0x09, 0x80, 0x75, 0x08, 0x95, 0x01, 0x91, 0x02, 0xC0};
}

ReportBytes KeyboardDescriptor() {
    return {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,
            0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0xC0};
}

FakeHidScaleRun::FakeHidScaleRun() {
    // mkdtemp replaces the six X's in the buffer it is given, so the template has to be a writable
    // string and not a literal.
    std::string folder = (fs::temp_directory_path() / "vantrel-hid-XXXXXX").string();
    root_ = mkdtemp(folder.data());
    AddSysfsDevice("hidraw0",
                   "DRIVER=hid-generic\nHID_ID=0003:00000922:00008009\nHID_NAME=DYMO M10 "
                   "Scale\nHID_PHYS=usb-0000:00:14.0-2/input0\nHID_UNIQ=DYM0123456\n"
                   "MODALIAS=hid:b0003g0001v00000922p00008009\n",
                   ScaleDescriptor());
    // The mount point must exist before Serve starts the server on it.
    fs::create_directories(root_ + "/dev");
}

FakeHidScaleRun::~FakeHidScaleRun() {
    // server_ is positive only while a started server has not been waited for. The server goes
    // first, then the mount, then the folder, so that remove_all does not walk into a mounted file
    // system.
    if (server_ > 0) Terminate(server_);
    // The result is not looked at, since without Serve nothing is mounted here. MNT_DETACH takes
    // the mount out of the tree even while something still holds it open.
    umount2((root_ + "/dev").c_str(), MNT_DETACH);
    // Given an error_code, remove_all reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void FakeHidScaleRun::AddSysfsDevice(const std::string& node, const std::string& uevent,
                                     const ReportBytes& descriptor) {
    const fs::path device = fs::path(root_) / "sys/class/hidraw" / node / "device";
    WriteFile(device / "uevent", uevent);
    WriteFile(device / "report_descriptor", AsString(descriptor));
}

// Each step becomes one script line, the count in decimal and then the bytes in hex: {3, {0x03,
// 0x02}} gives "3 03 02".
bool FakeHidScaleRun::Serve(const std::vector<ScriptStep>& steps, int intervalMs, NodeAccess access,
                            const ReportBytes& descriptor) {
    std::string script;
    for (const ScriptStep& step : steps) {
        script += std::to_string(step.count);
        for (std::uint8_t byte : step.report) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", byte);
            script += hex;
        }
        script += '\n';
    }
    WriteFile(root_ + "/script", script);
    // Only the server gets this descriptor; the one in sysfs stays as the constructor wrote it, so
    // the two can differ.
    WriteFile(root_ + "/descriptor", AsString(descriptor));
    std::vector<std::string> argv = {FAKE_HID_SCALE,   root_ + "/dev", root_ + "/descriptor",
                                     "0922",           "8009",         std::to_string(intervalMs),
                                     root_ + "/script"};
    if (access == NodeAccess::Refused) argv.push_back("refuse-open");
    if (access == NodeAccess::ReadOnly) argv.push_back("read-only");
    server_ = SpawnWithOutputFiles(argv, root_ + "/server.out", root_ + "/server.err");
    if (server_ < 0) return false;
    // The mount appears within moments; the bound only keeps a broken FUSE from hanging the test.
    struct stat status {};
    // 500 tries with 10 ms between them make about 5 s. After the last one server_ keeps the
    // process id, so the destructor still ends the process.
    for (int i = 0; i < 500; ++i) {
        if (stat(DevicePath().c_str(), &status) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void FakeHidScaleRun::WaitForUnplug() {
    if (server_ <= 0) return;
    int status = 0;
    waitpid(server_, &status, 0);
    // The process is reaped and its id may be given to another, so the destructor must not signal
    // it.
    server_ = -1;
}

}  // namespace vantrel::test
