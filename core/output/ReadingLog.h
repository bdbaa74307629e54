// The log of readings: rows queued by the typing thread, written by a thread of their own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "LogRow.h"
#include "NumberForm.h"

namespace vantrel {

class LogFile;
class ReadingPlatform;

class ReadingLog {
  public:
    // Rows waiting beyond this are dropped (and said once): a disk that stalls must not hold
    // the readings' memory without end.
    static constexpr std::size_t kMostWaitingRows = 4096;
    // Files of one day, each for the rows of one separator: two are all the forms need.
    static constexpr int kMostFilesADay = 9;

    // `problemText` starts the message the window shows when the folder cannot be written.
    ReadingLog(ReadingPlatform& platform, std::string folder, NumberForm form,
               std::string problemText);
    // Writes what is queued, then ends the writer.
    ~ReadingLog();
    ReadingLog(const ReadingLog&) = delete;
    ReadingLog& operator=(const ReadingLog&) = delete;

    // Queues the entry and returns at once; any thread.
    void Add(LogEntry entry);
    // Returns once every row queued before it is written or given up.
    void WaitUntilWritten();

    const std::string& folder() const { return folder_; }
    const NumberForm& form() const { return form_; }

  private:
    void WriteRows();
    void Write(const LogEntry& entry);
    bool OpenFileOf(const LocalTime& time, std::string& error);
    std::unique_ptr<LogFile> OpenFile(const std::string& name, std::string& error);
    void Report(const std::string& detail);

    ReadingPlatform& platform_;
    const std::string folder_;
    const NumberForm form_;
    const std::string problemText_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<LogEntry> waiting_;
    bool writing_ = false;
    bool ending_ = false;
    bool droppedSaid_ = false;

    // The writer thread's own.
    std::unique_ptr<LogFile> file_;
    std::string fileDay_;  // the day's first file name, for the day the open file is of
    bool problemSaid_ = false;
    std::thread writer_;
};

}  // namespace vantrel
