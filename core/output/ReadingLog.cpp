// ReadingLog: each row a write on the shared writer, which keeps the log's files while it waits.
#include "ReadingLog.h"

#include "LogFiles.h"

namespace vantrel {

// Turns rows into writes on a log writer that several logs may share, while the state of the log's
// files sits in an object that the queued writes own jointly.
ReadingLog::ReadingLog(ReadingPlatform& platform, std::string folder, NumberForm form,
                       std::string problemText)
    : ReadingLog(std::make_shared<LogWriter>(), platform, std::move(folder), std::move(form),
                 std::move(problemText)) {}

ReadingLog::ReadingLog(std::shared_ptr<LogWriter> writer, ReadingPlatform& platform,
                       std::string folder, NumberForm form, std::string problemText)
    : writer_(std::move(writer)),
      files_(std::make_shared<LogFiles>(platform, std::move(folder), std::move(form),
                                        std::move(problemText))) {}

ReadingLog::~ReadingLog() = default;

void ReadingLog::Add(LogEntry entry) {
    // The write captures the shared pointer, not `this`, so rows still queued when the log is
    // destroyed find their files alive.
    if (!writer_->Add([files = files_, entry = std::move(entry)] { files->Write(entry); })) {
        files_->TellDropped();
    }
}

void ReadingLog::WaitUntilWritten() {
    // Waits for the whole queue, so rows of other logs on the same writer count too.
    writer_->WaitUntilWritten();
}

const std::string& ReadingLog::folder() const {
    return files_->folder();
}

const NumberForm& ReadingLog::form() const {
    return files_->form();
}

}  // namespace vantrel
