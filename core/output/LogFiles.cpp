// LogFiles: one file per day and separator, a header in each new file, one whole row per write.
#include "LogFiles.h"

#include "ReadingPlatform.h"

namespace vantrel {

LogFiles::LogFiles(ReadingPlatform& platform, std::string folder, NumberForm form,
                   std::string problemText)
    : platform_(platform),
      folder_(std::move(folder)),
      form_(std::move(form)),
      problemText_(std::move(problemText)) {}

LogFiles::~LogFiles() = default;

void LogFiles::Write(const LogEntry& entry) {
    std::string error;
    if (LogFileName(entry.time) != fileDay_ && !OpenFileOf(entry.time, error)) {
        Report(error);
        return;
    }
    if (!file_->Append(LogRowText(entry, form_), error)) {
        // The next row opens the file again: a folder that comes back is used again.
        file_.reset();
        fileDay_.clear();
        Report(error);
    }
}

void LogFiles::TellDropped() {
    if (droppedSaid_.exchange(true)) return;
    platform_.PostLogProblem(problemText_ + "\n" + folder_);
}

bool LogFiles::OpenFileOf(const LocalTime& time, std::string& error) {
    file_.reset();
    fileDay_.clear();
    for (int number = 1; number <= kMostFilesADay; ++number) {
        file_ = OpenFile(LogFileName(time, number), error);
        if (file_ != nullptr) {
            fileDay_ = LogFileName(time);
            return true;
        }
        if (!error.empty()) return false;
    }
    error = "No file of the day in " + folder_ + " takes rows with '" + form_.ListSeparator() + "'";
    return false;
}

// Null with `error` empty when the file holds rows of another separator: a spreadsheet reads a
// file with the one separator of its header, so those rows go to a file of their own.
std::unique_ptr<LogFile> LogFiles::OpenFile(const std::string& name, std::string& error) {
    const char separator = form_.ListSeparator();
    std::string start;
    std::unique_ptr<LogFile> file = platform_.OpenLogFile(folder_, name, start, error);
    if (file == nullptr) return nullptr;
    const std::optional<char> used = HeaderSeparator(start);
    if (used && *used != separator) return nullptr;
    if (start.empty() && !file->Append(LogHeader(separator), error)) return nullptr;
    return file;
}

void LogFiles::Report(const std::string& detail) {
    if (problemSaid_) return;
    problemSaid_ = true;
    platform_.PostLogProblem(problemText_ + "\n" + detail);
}

}  // namespace vantrel
