// LinuxReadingPlatform: newlocale for the decimal mark, localtime_r, O_APPEND files.
#include "LinuxReadingPlatform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "SystemErrorText.h"

namespace vantrel {
namespace {

class PosixLogFile : public LogFile {
  public:
    PosixLogFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~PosixLogFile() override { ::close(fd_); }
    PosixLogFile(const PosixLogFile&) = delete;
    PosixLogFile& operator=(const PosixLogFile&) = delete;

    bool Append(std::string_view row, std::string& error) override {
        struct stat before {};
        if (::fstat(fd_, &before) != 0) return Fail("Writing ", errno, error);
        // O_APPEND puts the row at the end; the rest of a short write follows it at once.
        for (std::size_t done = 0; done < row.size();) {
            const ssize_t written = ::write(fd_, row.data() + done, row.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return Undo(before.st_size, written < 0 ? errno : ENOSPC, error);
            done += static_cast<std::size_t>(written);
        }
        // On the disk before the next row: a pulled plug leaves whole rows only.
        if (::fdatasync(fd_) != 0 && errno != EINVAL) return Fail("Writing ", errno, error);
        return true;
    }

  private:
    // A full disk may have taken part of the row: cut it off, or the next row would be glued
    // onto half a row.
    bool Undo(off_t size, int code, std::string& error) const {
        while (::ftruncate(fd_, size) != 0 && errno == EINTR) {
        }
        return Fail("Writing ", code, error);
    }
    bool Fail(const char* what, int code, std::string& error) const {
        error = what + path_ + ": " + SystemErrorText(static_cast<std::uint32_t>(code));
        return false;
    }
    int fd_;
    std::string path_;
};

}  // namespace

std::string LinuxReadingPlatform::DesktopDecimalMark() {
    const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    // The environment can name a locale that is not installed; the mark is then a point.
    if (numeric == static_cast<locale_t>(nullptr)) return ".";
    const char* mark = ::nl_langinfo_l(RADIXCHAR, numeric);
    // Copied before freelocale, because the returned text belongs to the locale object.
    std::string text = mark != nullptr ? mark : ".";
    ::freelocale(numeric);
    return text;
}

LocalTime LinuxReadingPlatform::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    LocalTime time;
    // tm_year counts from 1900 and tm_mon from 0.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    // tm_gmtoff is in seconds east of UTC, daylight saving included: 19800 becomes 330 minutes.
    time.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return time;
}

std::unique_ptr<LogFile> LinuxReadingPlatform::OpenLogFile(const std::string& folder,
                                                           const std::string& name,
                                                           std::string& start, std::string& error) {
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
    // Read as well as appended: the header at its start says which separator the file has. A
    // link or a FIFO put in its place in a folder others write would take the rows elsewhere or
    // hold the writer: no link is followed, nothing waits for the open, and a terminal opened
    // there does not become the program's own.
    const int fd =
        ::open(path.c_str(),
               O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "Opening " + path + ": " + SystemErrorText(static_cast<std::uint32_t>(errno));
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = "Opening " + path + ": not a plain file; the log writes to plain files only";
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    start.assign(kLogFileStartBytes, '\0');
    ssize_t got;
    do {
        got = ::pread(fd, start.data(), start.size(), 0);
    } while (got < 0 && errno == EINTR);
    start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return std::make_unique<PosixLogFile>(fd, path);
}

void LinuxReadingPlatform::PostLogProblem(std::string text) {
    // Calling an empty std::function would throw, so without a callback the text is dropped.
    if (postProblem_) postProblem_(std::move(text));
}

}  // namespace vantrel
