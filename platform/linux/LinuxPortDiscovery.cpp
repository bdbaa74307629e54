// Port discovery from sysfs, /proc/tty/driver/serial and the per-user comN links.
#include "LinuxPortDiscovery.h"

#include <fstream>
#include <system_error>

#include "PortDevicePath.h"

namespace vantrel {
namespace {

// A file that is missing or cannot be opened gives the same empty string as a blank first line, so
// callers test only for empty.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// The USB device above a tty's interface: the first ancestor with a "product" file.
std::string UsbName(const std::filesystem::path& ttyClassDir) {
    std::error_code ec;
    // Resolving the "device" link first makes parent_path() climb the real device tree instead of
    // the class folder. A tty without such a link has no USB name.
    auto dir = std::filesystem::canonical(ttyClassDir / "device", ec);
    if (ec) return {};
    // Looks at no more than four directories, the device's own included, and stops early at the
    // root.
    for (int up = 0; up < 4 && !dir.empty() && dir != dir.root_path(); ++up) {
        if (std::filesystem::exists(dir / "product", ec)) {
            const std::string maker = ReadFirstLine(dir / "manufacturer");
            const std::string product = ReadFirstLine(dir / "product");
            if (maker.empty()) return product;
            if (product.empty()) return maker;
            return maker + " " + product;
        }
        dir = dir.parent_path();
    }
    return {};
}

// An 8250 port exists in the kernel's list whether or not a UART is fitted behind it.
bool UartFitted(const std::string& tty, const std::filesystem::path& sysRoot,
                const std::filesystem::path& procRoot) {
    const auto typeFile = sysRoot / "class" / "tty" / tty / "type";
    std::error_code ec;
    // When the type file exists it settles the matter, and the /proc list below is not consulted.
    if (std::filesystem::exists(typeFile, ec)) {
        const std::string type = ReadFirstLine(typeFile);
        return !type.empty() && type != "0";
    }
    const std::string line = tty.substr(4);  // "ttyS3" is line 3
    std::ifstream serial(procRoot / "tty" / "driver" / "serial");
    std::string text;
    while (std::getline(serial, text)) {
        if (text.rfind(line + ":", 0) == 0) return text.find("uart:unknown") == std::string::npos;
    }
    // A list that cannot be opened, or one without this line, counts as no UART.
    return false;
}

}  // namespace

std::string DescribeSerialDevice(const std::filesystem::path& device,
                                 const std::filesystem::path& sysRoot,
                                 const std::filesystem::path& procRoot) {
    std::error_code ec;
    if (!std::filesystem::exists(device, ec)) return {};
    const std::string tty = device.filename().string();
    const auto classDir = sysRoot / "class" / "tty" / tty;
    if (tty.rfind("ttyS", 0) == 0) {
        // The empty name makes EnumerateLinuxSerialPorts leave the port out.
        return UartFitted(tty, sysRoot, procRoot) ? "Communications Port" : "";
    }
    if (tty.rfind("ttyUSB", 0) == 0 || tty.rfind("ttyACM", 0) == 0) {
        const std::string name = UsbName(classDir);
        if (!name.empty()) return name;
        return tty.rfind("ttyACM", 0) == 0 ? "USB Serial Device" : "USB Serial Port";
    }
    // This needs the whole path, since the file name of /dev/pts/3 is just "3"; the result is
    // "Pseudo-terminal pts/3".
    if (device.string().rfind("/dev/pts/", 0) == 0) return "Pseudo-terminal pts/" + tty;
    const std::string name = UsbName(classDir);
    return name.empty() ? "Serial Port " + tty : name;
}

std::vector<std::string> EnumerateLinuxSerialPorts(const std::filesystem::path& sysRoot,
                                                   const std::filesystem::path& procRoot) {
    std::vector<std::string> names;
    const auto links = PortLinkFolder();
    for (int n = 1; n <= kMaxPortNumber; ++n) {
        const auto link = links / ("com" + std::to_string(n));
        std::error_code ec;
        std::filesystem::path device;
        // is_symlink() looks at the link itself, so a dangling link still takes this branch. Its
        // number is then skipped rather than falling back to the table's device: a user's link
        // overrides the table even when its target is gone.
        if (std::filesystem::is_symlink(link, ec)) {
            device = std::filesystem::canonical(link, ec);
            if (ec) continue;  // a link whose device is gone
        } else {
            device = TablePortDevice(n);
        }
        const std::string name = DescribeSerialDevice(device, sysRoot, procRoot);
        if (!name.empty()) names.push_back(name + " (COM" + std::to_string(n) + ")");
    }
    return names;
}

}  // namespace vantrel
