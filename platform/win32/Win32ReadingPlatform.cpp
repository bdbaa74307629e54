// Win32ReadingPlatform: GetLocaleInfoEx, the zone's local time, FILE_APPEND_DATA files.
#include "Win32ReadingPlatform.h"

// clang-format off
#include <windows.h>
// clang-format on

#include "SystemErrorText.h"
#include "Utf8.h"

namespace vantrel::win32 {
namespace {

class AppendedFile : public LogFile {
  public:
    AppendedFile(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
    ~AppendedFile() override { CloseHandle(file_); }
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    bool Append(std::string_view row, std::string& error) override {
        LARGE_INTEGER before{};
        if (!GetFileSizeEx(file_, &before)) return Fail(GetLastError(), error);
        // FILE_APPEND_DATA alone: each write goes whole to the end of the file.
        DWORD written = 0;
        if (!WriteFile(file_, row.data(), static_cast<DWORD>(row.size()), &written, nullptr))
            return Undo(before, GetLastError(), error);
        if (written != row.size()) return Undo(before, ERROR_DISK_FULL, error);
        // On the disk before the next row: a pulled plug leaves whole rows only.
        if (!FlushFileBuffers(file_)) return Fail(GetLastError(), error);
        return true;
    }

  private:
    // A full disk may have taken part of the row: cut it off, or the next row would be glued
    // onto half a row. The append-only handle cannot shorten the file; a second one can.
    bool Undo(LARGE_INTEGER size, DWORD code, std::string& error) const {
        const HANDLE cutter =
            CreateFileW(Widen(path_).c_str(), FILE_WRITE_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (cutter != INVALID_HANDLE_VALUE) {
            if (SetFilePointerEx(cutter, size, nullptr, FILE_BEGIN)) SetEndOfFile(cutter);
            CloseHandle(cutter);
        }
        return Fail(code, error);
    }
    bool Fail(DWORD code, std::string& error) const {
        error = "Writing " + path_ + ": " + SystemErrorText(code);
        return false;
    }
    HANDLE file_;
    std::string path_;
};

// Joins the two 32-bit halves into one count that can be subtracted: a high part of 1 and a low
// part of 0 give 4294967296.
ULONGLONG Ticks(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

}  // namespace

std::string Win32ReadingPlatform::DesktopDecimalMark() {
    wchar_t mark[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, mark, 8) == 0) return ".";
    return Narrow(mark);
}

LocalTime Win32ReadingPlatform::Now() {
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    // Starting from UTC means a failed conversion yields UTC with an offset of 0 instead of an
    // empty date.
    SYSTEMTIME local = utc;
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    // Signed, because zones west of UTC give a negative difference: five hours behind is
    // -180000000000 ticks, which becomes -300 minutes below.
    const auto difference =
        static_cast<long long>(Ticks(local)) - static_cast<long long>(Ticks(utc));
    LocalTime time;
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    // 100-ns ticks; rounded to whole minutes, as every zone's offset is.
    time.utcOffsetMinutes = static_cast<int>(
        (difference + (difference < 0 ? -300000000LL : 300000000LL)) / 600000000LL);
    return time;
}

std::unique_ptr<LogFile> Win32ReadingPlatform::OpenLogFile(const std::string& folder,
                                                           const std::string& name,
                                                           std::string& start, std::string& error) {
    const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    const std::string path = folder + (separated ? "" : "\\") + name;
    // Read as well: the header at its start says which separator the file has. Without
    // FILE_WRITE_DATA every write still goes to the end.
    const HANDLE file = CreateFileW(
        Widen(path).c_str(), FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "Opening " + path + ": " + SystemErrorText(GetLastError());
        return nullptr;
    }
    // A pipe or a device under the file's name would take the rows elsewhere or hold the writer.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        error = "Opening " + path + ": not a plain file; the log writes to plain files only";
        return nullptr;
    }
    start.assign(kLogFileStartBytes, '\0');
    OVERLAPPED atStart{};
    DWORD got = 0;
    if (!ReadFile(file, start.data(), static_cast<DWORD>(start.size()), &got, &atStart)) got = 0;
    start.resize(got);
    return std::make_unique<AppendedFile>(file, path);
}

void Win32ReadingPlatform::PostLogProblem(std::string text) {
    // Without a poster the text is dropped.
    if (postProblem_) postProblem_(std::move(text));
}

}  // namespace vantrel::win32
