// The autostart entry and the link it may start the program through: written whole, or removed.
#include "LinuxSessionStart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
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

// The length of the UTF-8 sequence at the start of `text`, or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no UTF-16 surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool SafeLinkName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// FNV-1a: a name for the link that two different program names do not share by accident.
std::string HashName(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("vantrel-") + hex;
}

// Writes `text` to a temporary file beside `file` and renames it over `file`.
bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string temp = file.string() + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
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
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        error = file.string() + ": " + std::strerror(savedErrno);
    }
    return ok;
}

// Points `link` at `target`, replacing whatever link was there in one step.
bool PlaceLink(const std::filesystem::path& link, const std::string& target, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(link.parent_path(), ec);
    const std::string temp = link.string() + ".new" + std::to_string(getpid());
    unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0 ||
        std::rename(temp.c_str(), link.c_str()) != 0) {
        error = link.string() + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// Removes the link if it is one: whatever else stands there is not ours.
void RemoveLink(const std::filesystem::path& link) {
    std::error_code ec;
    if (std::filesystem::is_symlink(link, ec)) std::filesystem::remove(link, ec);
}

}  // namespace

std::filesystem::path AutostartEntryPath(const std::string& executableBaseName) {
    return ConfigHome() / "autostart" / (executableBaseName + ".desktop");
}

std::filesystem::path AutostartLinkPath(const std::string& executableBaseName) {
    const std::string name =
        SafeLinkName(executableBaseName) ? executableBaseName : HashName(executableBaseName);
    return ConfigHome() / "MarloVantrel" / "bin" / name;
}

bool EntryCanName(std::string_view program) {
    if (program.empty() || program[0] != '/') return false;
    while (!program.empty()) {
        const unsigned char c = static_cast<unsigned char>(program[0]);
        const std::size_t length = Utf8SequenceLength(program);
        if (length == 0 || c < 0x20 || c == 0x7F || c == '%') return false;
        program.remove_prefix(length);
    }
    return true;
}

bool AutostartEntryText(const std::string& program, std::string& text) {
    if (!EntryCanName(program)) return false;
    text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Vantrel\n"
        "Comment=Keyboard wedge for weighing scales\n"
        "Exec=" +
        ExecArgument(program) +
        "\n"
        "Icon=vantrel\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    return true;
}

bool SetAutostartEntry(const std::filesystem::path& entry, const std::filesystem::path& link,
                       const std::string& program, bool on, std::string& error) {
    std::error_code ec;
    if (!on) {
        std::filesystem::remove(entry, ec);
        if (ec) {
            error = entry.string() + ": " + ec.message();
            return false;
        }
        RemoveLink(link);
        return true;
    }
    const bool direct = EntryCanName(program);
    std::string text;
    if (!AutostartEntryText(direct ? program : link.string(), text)) {
        error = "neither the program's path nor " + link.string() + " can be written into " +
                entry.string();
        return false;
    }
    if (!direct && !PlaceLink(link, program, error)) return false;
    if (!WriteWhole(entry, text, error)) return false;
    // A link left from a path that needed one would only mislead.
    if (direct) RemoveLink(link);
    return true;
}

}  // namespace vantrel
