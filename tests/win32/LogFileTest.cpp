// The log file under Wine with a file size limit set by the test's command, as a full disk sets
// one: a row that does not fit is cut off again and said, so the next row starts on its own line.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
// clang-format on

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "Utf8.h"
#include "Win32ReadingPlatform.h"
#include "output/ReadingLog.h"
#include "readings/ScaleReading.h"

namespace vantrel::win32 {
namespace {

// The limit the command sets with `ulimit -f`, in bytes.
LONGLONG FileSizeLimit() {
    const char* blocks = std::getenv("VANTREL_TEST_FILE_SIZE_BLOCKS");
    return blocks != nullptr ? std::atoll(blocks) * 1024 : 0;
}

std::string TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::string folder =
        Narrow(temp) + "vantrel-log-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(Widen(folder).c_str(), nullptr);
    return folder;
}

// A file that ends `room` bytes short of the limit; its bytes are never written, so it costs
// no disk.
void MakeFileEndingShortOfTheLimit(const std::string& path, LONGLONG room) {
    const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end{};
    end.QuadPart = FileSizeLimit() - room;
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
}

// The size of the file and its last `count` bytes.
std::string FileEnd(const std::string& path, std::size_t count, LONGLONG& size) {
    const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    LARGE_INTEGER length{};
    GetFileSizeEx(file, &length);
    size = length.QuadPart;
    std::string text(count, '\0');
    OVERLAPPED at{};
    const ULONGLONG from = size > static_cast<LONGLONG>(count) ? size - count : 0;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD got = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(count), &got, &at);
    CloseHandle(file);
    text.resize(got);
    return text;
}

TEST(Win32LogFile, ARowThatDoesNotFitLeavesNothingAndIsSaid) {
    ASSERT_GT(FileSizeLimit(), 0) << "run by its CTest command, which sets the limit";
    const LocalTime now{2026, 12, 16, 9, 30, 0, 60};
    const NumberForm form(".");
    const LogEntry first{now, "COM7", *ParseScaleReading("ST,+00012.30  g\r\n"), "12.30",
                         "ST,+00012.30  g\r\n"};
    const LogEntry cut{now, "COM7", *ParseScaleReading("ST,+00045.60  g\r\n"), "45.60",
                       "ST,+00045.60  g\r\n"};
    const std::string folder = TempFolder();
    const std::string path = folder + "\\vantrel-2026-12-16.csv";
    const std::string firstRow = LogRowText(first, form);
    const LONGLONG room = static_cast<LONGLONG>(firstRow.size()) + 10;
    MakeFileEndingShortOfTheLimit(path, room);
    std::vector<std::string> said;
    std::mutex saidMutex;
    Win32ReadingPlatform platform([&](std::string text) {
        std::lock_guard lock(saidMutex);
        said.push_back(std::move(text));
    });
    {
        ReadingLog log(platform, folder, form, "The log cannot be written.");
        log.Add(first);
        log.Add(cut);
    }
    LONGLONG size = 0;
    const std::string end = FileEnd(path, firstRow.size() + 4, size);
    DeleteFileW(Widen(path).c_str());
    RemoveDirectoryW(Widen(folder).c_str());
    EXPECT_EQ(size, FileSizeLimit() - room + static_cast<LONGLONG>(firstRow.size()));
    EXPECT_EQ(end.substr(end.size() > firstRow.size() ? end.size() - firstRow.size() : 0),
              firstRow);
    std::lock_guard lock(saidMutex);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("The log cannot be written.\nWriting " + path + ": ", 0), 0u)
        << said[0];
}

}  // namespace
}  // namespace vantrel::win32
