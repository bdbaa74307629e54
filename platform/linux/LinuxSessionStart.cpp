// The autostart entry: written whole through a temporary file, removed when switched off.
#include "LinuxSessionStart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vantrel {
namespace {

std::filesystem::path ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/") / ".config";
}

// One argument of Exec: inside double quotes, '"', '`', '$' and '\' take a backslash; the
// value's own escape rule then doubles every backslash, and '%' is written '%%'.
std::string ExecArgument(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    return value;
}

}  // namespace

std::filesystem::path AutostartEntryPath(const std::string& executableBaseName) {
    return ConfigHome() / "autostart" / (executableBaseName + ".desktop");
}

bool AutostartEntryText(const std::string& executable, std::string& text) {
    if (executable.empty() || executable[0] != '/') return false;
    for (const char c : executable) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Vantrel\n"
        "Comment=Keyboard wedge for weighing scales\n"
        "Exec=" +
        ExecArgument(executable) +
        "\n"
        "Icon=vantrel\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    return true;
}

bool SetAutostartEntry(const std::filesystem::path& entry, const std::string& executable, bool on,
                       std::string& error) {
    std::error_code ec;
    if (!on) {
        std::filesystem::remove(entry, ec);
        if (ec) error = entry.string() + ": " + ec.message();
        return !ec;
    }
    std::string text;
    if (!AutostartEntryText(executable, text)) {
        error = "the program's path cannot be written into " + entry.string();
        return false;
    }
    std::filesystem::create_directories(entry.parent_path(), ec);
    std::string temp = entry.string() + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = entry.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    int savedErrno = ok ? 0 : errno;
    if (ok && (fchmod(fd, 0644) != 0 || fsync(fd) != 0)) {
        ok = false;
        savedErrno = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temp.c_str(), entry.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        error = entry.string() + ": " + std::strerror(savedErrno);
    }
    return ok;
}

}  // namespace vantrel
