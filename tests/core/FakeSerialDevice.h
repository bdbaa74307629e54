// Serial devices in memory: which ports exist, whether configuring fails, and a line that fails.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "serial/CSerialException.h"
#include "serial/SerialPlatform.h"

namespace vantrel::test {

// What every device made by one factory shares.
struct FakeLines {
    // A port number not in this set fails to open.
    std::set<int> present;
    bool configureFails = false;
    std::vector<std::string> log;  // "open 3", "baud 9600", "close 3"
    LineSettings line;             // as the last Configure had it
    std::uint64_t lineErrors = 0;

    std::mutex mutex;
    std::condition_variable changed;
    bool failLine = false;  // the open device fails with EIO at its next read
    // Raised before `changed` is notified, so a test waiting on `changed` can tell that the
    // failure was delivered.
    int failedReads = 0;
    bool failWrites = false;           // writes fail with EIO
    std::vector<std::string> written;  // every write's bytes, in order
    bool chunkAtLineEnd = false;
};

// Number, open state and wake state belong to one device; the log, the failure switches and the
// condition variable are shared through FakeLines. Reads bring no data: they end by a wake or a
// failure.
class FakeSerialDevice : public SerialDevice {
  public:
    explicit FakeSerialDevice(std::shared_ptr<FakeLines> lines) : lines_(std::move(lines)) {}

    bool Open(int portNumber) override {
        // Set before the port is looked up, so OpenFailure and PortName name the port tried even
        // when it does not open.
        number_ = portNumber;
        std::lock_guard lock(lines_->mutex);
        if (lines_->present.count(portNumber) == 0) return false;
        lines_->log.push_back("open " + std::to_string(portNumber));
        open_ = true;
        return true;
    }
    void Configure(std::uint32_t baudRate, const LineSettings& line) override {
        {
            std::lock_guard lock(lines_->mutex);
            // Logged before the failure below, so a configuration that fails still shows in the
            // log.
            lines_->log.push_back("baud " + std::to_string(baudRate));
            lines_->line = line;
        }
        if (lines_->configureFails) {
            ThrowSerialException(22, "Configuring " + PortName(), "Invalid argument");
        }
    }
    void PrepareReceive() override {}
    ReadResult ReadChunk(std::uint8_t*, std::uint32_t) override {
        std::unique_lock lock(lines_->mutex);
        // The predicate is needed because Write, Close and other devices notify the same condition
        // variable.
        lines_->changed.wait(lock, [this] { return woken_ || lines_->failLine; });
        // A wake goes before a failure. With both set, `failLine` stays set for the next device
        // that reads.
        if (woken_) return {ReadResult::Woken, 0, 0};
        // One setting fails one read; a reopened line then blocks again instead of failing at
        // once.
        lines_->failLine = false;
        ++lines_->failedReads;
        lines_->changed.notify_all();
        return {ReadResult::Failed, 0, 5};  // EIO
    }
    WriteResult Write(const std::uint8_t* bytes, std::uint32_t count) override {
        std::lock_guard lock(lines_->mutex);
        // Neither Open nor anything else clears `woken_`, so after Wake or Close this device
        // refuses reads and writes for good. Going on takes a new device from the platform.
        if (woken_) return {WriteResult::Woken, 0};
        if (lines_->failWrites) return {WriteResult::Failed, 5};  // EIO
        // Built with the count, so zero bytes inside a request are kept.
        lines_->written.emplace_back(reinterpret_cast<const char*>(bytes), count);
        lines_->changed.notify_all();
        return {WriteResult::Written, 0};
    }
    void SetChunkAtLineEnd(bool on) override {
        std::lock_guard lock(lines_->mutex);
        lines_->chunkAtLineEnd = on;
    }
    void Wake() override {
        std::lock_guard lock(lines_->mutex);
        woken_ = true;
        lines_->changed.notify_all();
    }
    void Close() override {
        std::lock_guard lock(lines_->mutex);
        // A second Close, or one after a failed Open, adds no "close" entry.
        if (open_) lines_->log.push_back("close " + std::to_string(number_));
        open_ = false;
        // Releases a reader still blocked in ReadChunk, which then returns Woken.
        woken_ = true;
        lines_->changed.notify_all();
    }
    bool IsOpen() const override { return open_; }
    std::string OpenFailure() const override {
        return "Opening " + PortName() + ": No such file or directory";
    }
    std::uint64_t LineErrors() const override {
        std::lock_guard lock(lines_->mutex);
        return lines_->lineErrors;
    }
    std::string PortName() const override { return "COM" + std::to_string(number_); }

  private:
    std::shared_ptr<FakeLines> lines_;
    int number_ = 0;
    bool open_ = false;
    bool woken_ = false;
};

// Makes devices that share `lines`; error texts are fixed, the thread's priority is left alone.
class FakeSerialPlatform : public SerialPlatform {
  public:
    explicit FakeSerialPlatform(std::shared_ptr<FakeLines> lines) : lines_(std::move(lines)) {}

    std::shared_ptr<SerialDevice> MakeDevice() override {
        return std::make_shared<FakeSerialDevice>(lines_);
    }
    std::string ErrorText(std::uint32_t errorCode) override {
        // 5 is the code that failed reads and writes return above; other codes get an empty text.
        return errorCode == 5 ? "Input/output error" : "";
    }
    void RaiseThreadPriority() override {}

  private:
    std::shared_ptr<FakeLines> lines_;
};

}  // namespace vantrel::test
