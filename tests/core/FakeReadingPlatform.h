// A reading platform with a set clock, log files in memory and a record of what it was told.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "output/ReadingPlatform.h"

namespace vantrel::test {

// Keeps log files as strings in a map keyed by folder, slash and name, where a test reads them
// back with FileText. One mutex guards the clock, the files, the problems and the write hold, so a
// writer on another thread can be checked from the test. HoldWrites stops a write inside Append;
// WaitForHeldWrite then tells the test that one has got there, and ReleaseWrites lets it go on.
class FakeReadingPlatform : public ReadingPlatform {
  public:
    std::string DesktopDecimalMark() override { return desktopMark; }
    LocalTime Now() override {
        std::lock_guard lock(mutex);
        return now;
    }
    std::unique_ptr<LogFile> OpenLogFile(const std::string& folder, const std::string& name,
                                         std::string& start, std::string& error) override {
        std::lock_guard lock(mutex);
        if (!writable) {
            error = "Opening " + folder + "/" + name + ": Permission denied";
            return nullptr;
        }
        const std::string path = folder + "/" + name;
        // A file not yet there is created empty by the lookup, so its start is empty too; a longer
        // one is cut to kLogFileStartBytes.
        start = files[path].substr(0, kLogFileStartBytes);
        return std::make_unique<File>(*this, path);
    }
    void PostLogProblem(std::string text) override {
        std::lock_guard lock(mutex);
        problems.push_back(std::move(text));
    }

    std::string FileText(const std::string& path) {
        std::lock_guard lock(mutex);
        return files[path];
    }
    std::vector<std::string> Problems() {
        std::lock_guard lock(mutex);
        return problems;
    }
    // Every write waits until ReleaseWrites: a disk that takes its time.
    void HoldWrites() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void ReleaseWrites() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        holdChanged.notify_all();
    }
    // Returns once a write waits at the hold.
    void WaitForHeldWrite() {
        std::unique_lock lock(mutex);
        holdChanged.wait(lock, [this] { return heldWrites > 0; });
    }

    std::mutex mutex;
    std::condition_variable holdChanged;
    bool held = false;
    int heldWrites = 0;
    std::string desktopMark = ".";
    LocalTime now{2026, 12, 16, 14, 5, 9, 60};
    bool writable = true;
    std::map<std::string, std::string> files;
    std::vector<std::string> problems;

  private:
    struct File : LogFile {
        File(FakeReadingPlatform& p, std::string path) : platform(p), path(std::move(path)) {}
        bool Append(std::string_view row, std::string& error) override {
            std::unique_lock lock(platform.mutex);
            // Counted before the wait, which gives up the mutex while it blocks, so
            // WaitForHeldWrite can see it. A write that is not held counts up and down under one
            // lock and goes unseen.
            ++platform.heldWrites;
            platform.holdChanged.notify_all();
            platform.holdChanged.wait(lock, [this] { return !platform.held; });
            --platform.heldWrites;
            // Looked at after the hold, so a test can let the disk fill up while the write waits.
            if (!platform.writable) {
                error = "Writing " + path + ": No space left on device";
                return false;
            }
            platform.files[path] += row;
            return true;
        }
        // A reference: the platform has to outlive the files it opened.
        FakeReadingPlatform& platform;
        std::string path;
    };
};

}  // namespace vantrel::test
