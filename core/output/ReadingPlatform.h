// What the reading output needs of the system: the desktop's decimal mark, the local time, log
// files, and a way to tell the window about a log that cannot be written and other notices.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ReadingTemplate.h"

namespace vantrel {

// A log file opened for appending.
class LogFile {
  public:
    virtual ~LogFile() = default;
    // Writes `row` whole in one write and hands it to the disk before returning; false with the
    // system's text in `error` when it could not.
    virtual bool Append(std::string_view row, std::string& error) = 0;
};

class ReadingPlatform {
  public:
    virtual ~ReadingPlatform() = default;
    // The decimal separator of the desktop's number format, UTF-8; UI thread.
    virtual std::string DesktopDecimalMark() = 0;
    // Any thread.
    virtual LocalTime Now() = 0;
    // The bytes of its start that OpenLogFile hands back: enough for the header.
    static constexpr std::size_t kLogFileStartBytes = 256;
    // Opens `name` in `folder` for appending, creating it; `start` gets its first bytes (up to
    // kLogFileStartBytes), empty when it holds nothing yet. Null with the system's text in
    // `error` when it cannot. Any thread.
    virtual std::unique_ptr<LogFile> OpenLogFile(const std::string& folder, const std::string& name,
                                                 std::string& start, std::string& error) = 0;
    // Any thread: the platform hands `text` to its UI thread and shows it there.
    virtual void PostLogProblem(std::string text) = 0;
    // Any thread: a notice for the user, shown as the log's problems are, without the focus.
    virtual void PostNotice(std::string text) { PostLogProblem(std::move(text)); }
};

}  // namespace vantrel
