// Reads /sys/class/hidraw/*/device/{uevent,report_descriptor}; nothing is opened in /dev.
#include "HidrawDiscovery.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "hid/HidScaleDescriptor.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Hidraw nodes are collected from sysfs, sorted by number, and kept if their report descriptor is
// that of a scale and their uevent holds a valid ID. Both files are read whole into strings; one
// that cannot be opened yields an empty string, and an empty uevent drops the node.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// hidraw10 after hidraw9.
bool ByNumber(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string();
    const std::string y = b.filename().string();
    // A shorter name has fewer digits and so a smaller number; plain string order would put
    // hidraw10 before hidraw9.
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

}  // namespace

std::vector<HidScaleEntry> ListHidScales(const std::string& root) {
    const fs::path classFolder = fs::path(root) / "sys/class/hidraw";
    std::vector<fs::path> nodes;
    std::error_code error;
    // With the error code given, a missing class folder yields an empty range, and so an empty
    // list, instead of an exception.
    for (const auto& entry : fs::directory_iterator(classFolder, error)) {
        if (entry.path().filename().string().starts_with("hidraw")) nodes.push_back(entry.path());
    }
    std::sort(nodes.begin(), nodes.end(), ByNumber);
    std::vector<HidScaleEntry> scales;
    for (const fs::path& node : nodes) {
        const std::string descriptor = ReadWholeFile(node / "device/report_descriptor");
        if (!DescribesHidScale(reinterpret_cast<const std::uint8_t*>(descriptor.data()),
                               descriptor.size())) {
            continue;
        }
        HidScaleEntry scale;
        if (!ParseHidUevent(ReadWholeFile(node / "device/uevent"), scale.identity)) continue;
        // With root "/" the node hidraw3 becomes "/dev/hidraw3".
        scale.devicePath = (fs::path(root) / "dev" / node.filename()).string();
        scales.push_back(std::move(scale));
    }
    return scales;
}

std::string HidDeviceRoot() {
    const char* root = std::getenv("VANTREL_HID_ROOT");
    // A variable set to an empty string counts as unset.
    return root != nullptr && *root != '\0' ? root : "/";
}

}  // namespace vantrel
