// The reading output on Linux: the locale's decimal mark, local time, log files by POSIX calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "output/ReadingPlatform.h"

namespace vantrel {

class LinuxReadingPlatform : public ReadingPlatform {
  public:
    // `postProblem` hands a text to the UI thread; it is called from the log's own thread.
    explicit LinuxReadingPlatform(std::function<void(std::string)> postProblem = {})
        : postProblem_(std::move(postProblem)) {}

    // LC_NUMERIC of the environment's locale (LC_ALL, LC_NUMERIC, LANG), read without changing
    // the process's own locale.
    std::string DesktopDecimalMark() override;
    LocalTime Now() override;
    std::unique_ptr<LogFile> OpenLogFile(const std::string& folder, const std::string& name,
                                         std::string& start, std::string& error) override;
    void PostLogProblem(std::string text) override;

  private:
    std::function<void(std::string)> postProblem_;
};

}  // namespace vantrel
