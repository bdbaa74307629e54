// The reading output on Windows: the regional decimal mark, local time, log files by Win32 calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "output/ReadingPlatform.h"

namespace vantrel::win32 {

class Win32ReadingPlatform : public ReadingPlatform {
  public:
    // `postProblem` hands a text to the UI thread; it is called from the log's own thread.
    explicit Win32ReadingPlatform(std::function<void(std::string)> postProblem = {})
        : postProblem_(std::move(postProblem)) {}
    void SetPoster(std::function<void(std::string)> postProblem) {
        postProblem_ = std::move(postProblem);
    }

    // LOCALE_SDECIMAL of the user's regional settings.
    std::string DesktopDecimalMark() override;
    LocalTime Now() override;
    std::unique_ptr<LogFile> OpenLogFile(const std::string& folder, const std::string& name,
                                         std::string& start, std::string& error) override;
    void PostLogProblem(std::string text) override;

  private:
    std::function<void(std::string)> postProblem_;
};

}  // namespace vantrel::win32
