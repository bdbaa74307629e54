// The files of one log: its folder and number form, and the day's file it has open.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "LogRow.h"
#include "NumberForm.h"

namespace vantrel {

class LogFile;
class ReadingPlatform;

class LogFiles {
  public:
    // Files of one day, each for the rows of one separator: two are all the forms need.
    static constexpr int kMostFilesADay = 9;

    // `problemText` starts the message the window shows when the folder cannot be written.
    LogFiles(ReadingPlatform& platform, std::string folder, NumberForm form,
             std::string problemText);
    ~LogFiles();
    LogFiles(const LogFiles&) = delete;
    LogFiles& operator=(const LogFiles&) = delete;

    // Writes the entry's row, opening the day's file first; on the log writer's thread only.
    void Write(const LogEntry& entry);
    // Says, once, that rows were dropped; any thread.
    void TellDropped();

    const std::string& folder() const { return folder_; }
    const NumberForm& form() const { return form_; }

  private:
    bool OpenFileOf(const LocalTime& time, std::string& error);
    std::unique_ptr<LogFile> OpenFile(const std::string& name, std::string& error);
    void Report(const std::string& detail);

    ReadingPlatform& platform_;
    const std::string folder_;
    const NumberForm form_;
    const std::string problemText_;
    std::atomic<bool> droppedSaid_{false};

    // The writer thread's own.
    std::unique_ptr<LogFile> file_;
    std::string fileDay_;  // the day's first file name, for the day the open file is of
    bool problemSaid_ = false;
};

}  // namespace vantrel
