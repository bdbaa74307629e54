// A test's own HID root: a sysfs-like folder and, beside it, a fake HID scale served by FUSE.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::test {

using ReportBytes = std::vector<std::uint8_t>;

// The descriptor of a typical shipping scale, and one of a keyboard.
ReportBytes ScaleDescriptor();
ReportBytes KeyboardDescriptor();

// What the node lets the user do: Refused is a node without the udev rule.
enum class NodeAccess { ReadWrite, ReadOnly, Refused };

struct ScriptStep {
    int count;  // the report this many times in a row; 0: until the scale is zeroed
    ReportBytes report;
};

class FakeHidScaleRun {
  public:
    // Makes ROOT/sys/class/hidraw/hidraw0/device/{uevent,report_descriptor} for a DYMO M10
    // scale (0922:8009) with serial `serial`.
    FakeHidScaleRun();
    ~FakeHidScaleRun();
    FakeHidScaleRun(const FakeHidScaleRun&) = delete;
    FakeHidScaleRun& operator=(const FakeHidScaleRun&) = delete;

    // Lists another hidraw device in sysfs only (nothing to open).
    void AddSysfsDevice(const std::string& node, const std::string& uevent,
                        const ReportBytes& descriptor);
    // Serves ROOT/dev/hidraw0: `steps` at one report per `intervalMs`, then unplugs. False when
    // it did not come up.
    bool Serve(const std::vector<ScriptStep>& steps, int intervalMs,
               NodeAccess access = NodeAccess::ReadWrite,
               const ReportBytes& descriptor = ScaleDescriptor());
    // Waits for the server's end (it ends after its last report was read).
    void WaitForUnplug();

    const std::string& root() const { return root_; }
    std::string DevicePath() const { return root_ + "/dev/hidraw0"; }

  private:
    std::string root_;
    pid_t server_ = -1;
};

}  // namespace vantrel::test
