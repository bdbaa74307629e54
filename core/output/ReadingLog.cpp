// ReadingLog: one file per day, a header in each new file, one whole row per write.
#include "ReadingLog.h"

#include "ReadingPlatform.h"

namespace vantrel {

ReadingLog::ReadingLog(ReadingPlatform& platform, std::string folder, NumberForm form,
                       std::string problemText)
    : platform_(platform),
      folder_(std::move(folder)),
      form_(std::move(form)),
      problemText_(std::move(problemText)),
      writer_([this] { WriteRows(); }) {}

ReadingLog::~ReadingLog() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void ReadingLog::Add(LogEntry entry) {
    {
        std::lock_guard lock(mutex_);
        if (waiting_.size() >= kMostWaitingRows) {
            if (!droppedSaid_) {
                droppedSaid_ = true;
                platform_.PostLogProblem(problemText_ + "\n" + folder_);
            }
            return;
        }
        waiting_.push_back(std::move(entry));
    }
    changed_.notify_all();
}

void ReadingLog::WaitUntilWritten() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void ReadingLog::WriteRows() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        LogEntry entry = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        lock.unlock();
        Write(entry);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void ReadingLog::Write(const LogEntry& entry) {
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

bool ReadingLog::OpenFileOf(const LocalTime& time, std::string& error) {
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
std::unique_ptr<LogFile> ReadingLog::OpenFile(const std::string& name, std::string& error) {
    const char separator = form_.ListSeparator();
    std::string start;
    std::unique_ptr<LogFile> file = platform_.OpenLogFile(folder_, name, start, error);
    if (file == nullptr) return nullptr;
    const std::optional<char> used = HeaderSeparator(start);
    if (used && *used != separator) return nullptr;
    if (start.empty() && !file->Append(LogHeader(separator), error)) return nullptr;
    return file;
}

void ReadingLog::Report(const std::string& detail) {
    if (problemSaid_) return;
    problemSaid_ = true;
    platform_.PostLogProblem(problemText_ + "\n" + detail);
}

}  // namespace vantrel
