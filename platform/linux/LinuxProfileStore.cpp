// Reading and atomically rewriting the INI profile.
#include "LinuxProfileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "PortDevicePath.h"

namespace vantrel {
namespace {

// Carriage returns count as blanks, so the header "[A]\r" from a CRLF file is still recognised as
// "[A]".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Folds only A to Z and does not depend on the locale; bytes of non-ASCII letters must match
// exactly.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The section a header line opens, or false for any other line.
bool SectionOf(const std::string& line, std::string& name) {
    const std::string t = Trim(line);
    // The size test comes first because front() and back() need a non-empty string. "[]" passes
    // and opens a section with an empty name.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = t.substr(1, t.size() - 2);
    return true;
}

bool Quoted(const std::string& value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

// A value with a blank at an end, or in quotes of its own, is written in quotes: the reader
// leaves out the blanks around a value, as a hand-written "Key = value" has them.
std::string StoredText(const std::string& value) {
    const bool blankAtAnEnd = !value.empty() && (Trim(value).size() != value.size());
    return blankAtAnEnd || Quoted(value) ? '"' + value + '"' : value;
}

// The entry and value of a "name=value" line, both without the blanks around them (and the
// CR of a CRLF line end); a value in quotes is what stands inside them, blanks included.
bool EntryOf(const std::string& line, std::string& name, std::string& value) {
    const auto start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == ';' || line[start] == '#') return false;
    const auto eq = line.find('=', start);
    if (eq == std::string::npos) return false;
    name = Trim(line.substr(start, eq - start));
    value = Trim(line.substr(eq + 1));
    if (Quoted(value)) value = value.substr(1, value.size() - 2);
    return true;
}

// Lines keep their carriage returns, so WriteValue puts untouched CRLF lines back as they were.
// Reaching the end of the file is success; only a real read error makes the result false after
// opening.
bool ReadLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return !in.bad();
}

bool Missing(const std::filesystem::path& file) {
    std::error_code ec;
    // symlink_status() does not follow links, so a dangling link counts as present. A failure of
    // another kind, such as a folder that may not be searched, is not "not found" either, and
    // WriteValue then refuses to start from an empty file.
    return std::filesystem::symlink_status(file, ec).type() ==
           std::filesystem::file_type::not_found;
}

}  // namespace

// On failure `value` keeps what it held.
bool ParseInt32(const std::string& text, std::int32_t& value) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return false;
    // strtoll alone would stop at the first odd character and take "12abc" as 12, so the digits
    // are checked beforehand.
    for (std::size_t j = i; j < t.size(); ++j) {
        if (t[j] < '0' || t[j] > '9') return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // ERANGE catches what does not fit long long; the comparisons catch the rest, such as
    // 2147483648, one above INT32_MAX.
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::filesystem::path LinuxProfileStore::DefaultPath(const std::string& executableBaseName) {
    // The per-user folder that also holds the comN links.
    return PortLinkFolder().parent_path() / (executableBaseName + ".ini");
}

// The first matching entry wins. Section names must match exactly, unlike entry names, and a
// section that appears again further down is searched too.
bool LinuxProfileStore::ReadValue(const std::string& section, const std::string& entry,
                                  std::string& value) {
    std::vector<std::string> lines;
    if (!ReadLines(file_, lines)) return false;
    bool inSection = false;
    std::string name, text;
    for (const auto& line : lines) {
        if (SectionOf(line, name)) {
            inSection = name == section;
        } else if (inSection && EntryOf(line, name, text) && SameName(name, entry)) {
            value = text;
            return true;
        }
    }
    return false;
}

std::int32_t LinuxProfileStore::GetProfileInt(const std::string& section, const std::string& entry,
                                              std::int32_t defaultValue) {
    std::string text;
    std::int32_t number = 0;
    // A missing entry, a malformed number and one out of range all end in the default.
    return ReadValue(section, entry, text) && ParseInt32(text, number) ? number : defaultValue;
}

std::string LinuxProfileStore::GetProfileText(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
    std::string text;
    // An entry that is present but empty returns the empty text, not the default.
    return ReadValue(section, entry, text) ? text : defaultValue;
}

bool LinuxProfileStore::WriteProfileText(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    // One line per value: a line break would make the rest of the text an entry of its own.
    for (const char c : value) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return WriteValue(section, entry, StoredText(value));
}

bool LinuxProfileStore::WriteProfileInt(const std::string& section, const std::string& entry,
                                        std::int32_t value) {
    return WriteValue(section, entry, std::to_string(value));
}

bool LinuxProfileStore::WriteValue(const std::string& section, const std::string& entry,
                                   const std::string& value) {
    std::vector<std::string> lines;
    // Only a missing file starts empty: rewriting one that cannot be read would drop every
    // other value in it.
    if (!ReadLines(file_, lines) && !Missing(file_)) return false;
    const std::string newLine = entry + "=" + value;
    bool inSection = false, sectionSeen = false, written = false;
    std::size_t sectionEnd = 0;  // where a missing entry goes: after the section's last entry
    std::string name, old;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        if (SectionOf(lines[i], name)) {
            inSection = name == section;
            if (inSection) {
                sectionSeen = true;
                // A section without entries gets its first one directly below the header.
                sectionEnd = i + 1;
            }
        } else if (inSection && EntryOf(lines[i], name, old)) {
            if (SameName(name, entry)) {
                // The loop ends here, so of duplicate entries only the first changes, which is the
                // one ReadValue finds.
                lines[i] = newLine;
                written = true;
            }
            // Moves on only at entries, so blank lines before the next header stay below a new
            // entry. With "[A]", "x=1", "", "[B]", the header sets 1 and "x=1" sets 2, and the
            // insertion at index 2 lands above the blank line.
            sectionEnd = i + 1;
        }
    }
    if (!written && sectionSeen) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), newLine);
    } else if (!written) {
        // Separates the new section from earlier text by one blank line, unless the file is empty
        // or already ends in a blank one.
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(newLine);
    }
    std::ostringstream text;
    for (const auto& line : lines) text << line << '\n';
    const std::string bytes = text.str();

    std::error_code ec;
    // The error code is not examined because a folder that could not be made shows up as a failing
    // mkstemp.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string temp = file_.string() + ".XXXXXX";
    // mkstemp writes the unique name into `temp` itself, which is the name renamed or removed
    // below.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write() may take fewer bytes than asked, so `done` advances by what was accepted. A
        // result of zero ends the loop as a failure instead of repeating forever.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the profile's
    // name on incomplete contents.
    ok = ok && fsync(fd) == 0;
    // close() stands on the left so that it runs even when an earlier step has failed.
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), file_.c_str()) == 0;
    // After a failure at any step the old profile is still in place, and only the temporary file
    // has to go.
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace vantrel
