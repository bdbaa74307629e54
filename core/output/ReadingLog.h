// The log of readings: rows queued by the typing thread, written by the log writer's thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "LogRow.h"
#include "LogWriter.h"
#include "NumberForm.h"

namespace vantrel {

class LogFiles;
class ReadingPlatform;

class ReadingLog {
  public:
    // Rows waiting beyond this are dropped (and said once).
    static constexpr std::size_t kMostWaitingRows = LogWriter::kMostWaitingWrites;

    // A log with a writer of its own. `problemText` starts the message the window shows when
    // the folder cannot be written.
    ReadingLog(ReadingPlatform& platform, std::string folder, NumberForm form,
               std::string problemText);
    // A log whose rows `writer` writes, after the rows of every log it wrote for before: a log
    // that replaces another shares its writer, so letting go of the old one waits for nothing.
    ReadingLog(std::shared_ptr<LogWriter> writer, ReadingPlatform& platform, std::string folder,
               NumberForm form, std::string problemText);
    // Returns at once; the writer still writes every row queued. A writer of the log's own
    // ends with it, after the last row.
    ~ReadingLog();
    ReadingLog(const ReadingLog&) = delete;
    ReadingLog& operator=(const ReadingLog&) = delete;

    // Queues the entry and returns at once; any thread.
    void Add(LogEntry entry);
    // Returns once every row queued before it is written or given up.
    void WaitUntilWritten();

    const std::string& folder() const;
    const NumberForm& form() const;

  private:
    std::shared_ptr<LogWriter> writer_;
    std::shared_ptr<LogFiles> files_;
};

}  // namespace vantrel
