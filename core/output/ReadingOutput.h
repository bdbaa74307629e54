// What the typing thread needs to type readings and log them, and its hand-over from the UI.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "NumberForm.h"
#include "ReadingLog.h"
#include "ReadingTemplate.h"

namespace vantrel {

class ReadingPlatform;

// Values of the profile's TypeWhat and UnparsedLines, as stored.
enum class TypeWhat : std::int32_t { AsSent = 0, Reading = 1 };
enum class UnparsedLines : std::int32_t { TypedAsSent = 0, LeftOut = 1 };

struct ReadingOutput {
    TypeWhat typeWhat = TypeWhat::AsSent;
    ReadingTemplate readingTemplate = *ReadingTemplate::Parse(ReadingTemplate::kDefault);
    NumberForm form;
    UnparsedLines unparsed = UnparsedLines::TypedAsSent;
    // Starts the notice that "stable readings only" leaves out lines it cannot judge.
    std::string linesLeftOutText = "Lines that cannot be judged are not typed:";
    ReadingPlatform* platform = nullptr;  // the clock; null: no time fields
    std::shared_ptr<ReadingLog> log;      // null: no log
};

// Written on the UI thread, read by the typing thread once per chunk.
class SharedReadingOutput {
  public:
    void Set(std::shared_ptr<const ReadingOutput> output) {
        std::lock_guard lock(mutex_);
        output_ = std::move(output);
    }
    // Null until the settings have been applied: the chunk is typed as sent.
    std::shared_ptr<const ReadingOutput> Get() const {
        std::lock_guard lock(mutex_);
        return output_;
    }
    // The port the log names on its rows: "COM5".
    void SetPortName(std::string name) {
        std::lock_guard lock(mutex_);
        portName_ = std::move(name);
    }
    std::string PortName() const {
        std::lock_guard lock(mutex_);
        return portName_;
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const ReadingOutput> output_;
    std::string portName_;
};

}  // namespace vantrel
