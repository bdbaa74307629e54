// Scales in memory behind port numbers: silent, printing by themselves, answering a request, or
// sending noise, with what a receiver at other settings gets from them kept simple and fixed.
#pragma once

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "serial/ScaleRequest.h"
#include "serial/SerialPlatform.h"

namespace vantrel::test {

struct FakeScale {
    enum Kind { Silent, Prints, Answers, Noise };
    Kind kind = Silent;
    std::uint32_t baudRate = 9600;
    LineSettings line;
    RequestPreset request = RequestPreset::AandD;  // the one it answers, for Answers
    std::string reading = "ST,+00012.34  g\r\n";
    // For Prints: 0 prints line after line; otherwise one line every `everyMs`, the first
    // `firstMs` after the bench's start.
    int everyMs = 0;
    int firstMs = 0;
};

// Shared by every device of one platform: the scales and what the search did to them.
struct FakeScaleBench {
    std::map<int, FakeScale> scales;  // ports not listed do not open
    std::mutex mutex;
    std::vector<std::string> log;  // "9600 8N1 on 3" per opening, "write 3 Q" per request
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    std::vector<std::string> Log() {
        std::lock_guard lock(mutex);
        return log;
    }
};

// A wrong rate brings bytes without any line end; the real shapes are the line model's business.
inline const std::string kFakeGarbage = "\xE0\x00\xF8\x80\x1C\xFE\x06\x98";

class FakeScaleDevice : public SerialDevice {
  public:
    explicit FakeScaleDevice(std::shared_ptr<FakeScaleBench> bench) : bench_(std::move(bench)) {}

    bool Open(int portNumber) override {
        port_ = portNumber;
        std::lock_guard lock(bench_->mutex);
        auto it = bench_->scales.find(portNumber);
        if (it == bench_->scales.end()) return false;
        scale_ = it->second;
        start_ = bench_->start;
        opened_ = std::chrono::steady_clock::now();
        open_ = true;
        return true;
    }
    void Configure(std::uint32_t baudRate, const LineSettings& line) override {
        baud_ = baudRate;
        line_ = line;
        std::lock_guard lock(bench_->mutex);
        bench_->log.push_back(std::to_string(baudRate) + " " + line.Text() + " on " +
                              std::to_string(port_) + (line.raiseDtrRts ? "" : " (DTR/RTS left)"));
    }
    void PrepareReceive() override {}
    ReadResult ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) override {
        std::unique_lock lock(mutex_);
        const bool talks = scale_.kind == FakeScale::Prints || scale_.kind == FakeScale::Noise;
        if (talks && scale_.everyMs > 0) return PrintedLine(lock, buffer, capacity);
        if (talks) {
            changed_.wait_for(lock, std::chrono::milliseconds(2), [this] { return woken_; });
        } else {
            changed_.wait(lock, [this] { return woken_ || !answer_.empty(); });
        }
        if (woken_) return {ReadResult::Woken, 0, 0};
        std::string bytes = talks ? Heard() : answer_;
        answer_.clear();
        const auto count =
            static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), capacity));
        std::copy_n(bytes.data(), count, buffer);
        return {ReadResult::Data, count, 0};
    }
    WriteResult Write(const std::uint8_t* bytes, std::uint32_t count) override {
        const std::string written(reinterpret_cast<const char*>(bytes), count);
        {
            std::lock_guard lock(bench_->mutex);
            bench_->log.push_back("write " + std::to_string(port_) + " " + Visible(written));
        }
        std::lock_guard lock(mutex_);
        if (scale_.kind == FakeScale::Answers && AtScaleSettings() &&
            written == "\r\n" + PresetRequest(scale_.request)) {
            answer_ = scale_.reading;
            changed_.notify_all();
        }
        return {WriteResult::Written, 0};
    }
    void SetChunkAtLineEnd(bool) override {}
    void Wake() override {
        std::lock_guard lock(mutex_);
        woken_ = true;
        changed_.notify_all();
    }
    void Close() override {
        Wake();
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    std::string OpenFailure() const override {
        return "Opening COM" + std::to_string(port_) + ": No such file or directory";
    }
    std::uint64_t LineErrors() const override { return 0; }
    std::string PortName() const override { return "COM" + std::to_string(port_); }

  private:
    static std::string Visible(const std::string& bytes) {
        std::string text;
        for (const char c : bytes) {
            if (c == '\x1B') text += "ESC ";
            if (c >= 0x20) text += c;
        }
        return text;
    }
    bool AtScaleSettings() const {
        return baud_ == scale_.baudRate && line_.dataBits == scale_.line.dataBits &&
               line_.parity == scale_.line.parity;
    }
    // The next line of a scale printing every `everyMs`: the lines of one print come one a
    // chunk, a few milliseconds apart, as they would on the wire.
    ReadResult PrintedLine(std::unique_lock<std::mutex>& lock, std::uint8_t* buffer,
                           std::uint32_t capacity) {
        if (rest_.empty()) {
            const auto print = NextPrint();
            changed_.wait_until(lock, print, [this] { return woken_; });
            lastPrint_ = print;
            if (!woken_) rest_ = Heard();
        } else {
            changed_.wait_for(lock, std::chrono::milliseconds(5), [this] { return woken_; });
        }
        if (woken_) return {ReadResult::Woken, 0, 0};
        const std::size_t end = rest_.find('\n');
        const std::size_t length =
            std::min<std::size_t>(end == std::string::npos ? rest_.size() : end + 1, capacity);
        std::copy_n(rest_.data(), length, buffer);
        rest_.erase(0, length);
        return {ReadResult::Data, static_cast<std::uint32_t>(length), 0};
    }
    // The first print of a scale printing every `everyMs` after what this device has had.
    std::chrono::steady_clock::time_point NextPrint() const {
        const auto every = std::chrono::milliseconds(scale_.everyMs);
        auto print = start_ + std::chrono::milliseconds(scale_.firstMs);
        const auto after = std::max(opened_, lastPrint_);
        if (print <= after) print += ((after - print) / every + 1) * every;
        return print;
    }
    // A printing scale's line as this receiver gets it: exact at its own settings, with the
    // parity bit as bit 7 for a 7-bit scale read at 8N1, the characters of an 8-bit scale read
    // at 7 bits (its eighth bit, 0, taken as the parity bit), garbage otherwise.
    std::string Heard() const {
        if (scale_.kind == FakeScale::Noise || baud_ != scale_.baudRate) return kFakeGarbage;
        if (AtScaleSettings()) return scale_.reading;
        if (scale_.line.dataBits == 8 && line_.dataBits == 7) return scale_.reading;
        if (line_.dataBits != 8 || line_.parity != Parity::NoParity) return kFakeGarbage;
        if (scale_.line.dataBits == 8) return scale_.reading;
        std::string bytes = scale_.reading;
        for (char& c : bytes) {
            const int ones = std::popcount(static_cast<unsigned>(c & 0x7F)) & 1;
            const int parity = scale_.line.parity == Parity::Even ? ones : ones ^ 1;
            c = static_cast<char>((c & 0x7F) | parity << 7);
        }
        return bytes;
    }

    std::shared_ptr<FakeScaleBench> bench_;
    FakeScale scale_;
    int port_ = 0;
    bool open_ = false;
    std::uint32_t baud_ = 0;
    LineSettings line_;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point opened_{};
    std::chrono::steady_clock::time_point lastPrint_{};
    std::string rest_;  // of the print under way
    std::mutex mutex_;
    std::condition_variable changed_;
    bool woken_ = false;
    std::string answer_;
};

class FakeScalePlatform : public SerialPlatform {
  public:
    explicit FakeScalePlatform(std::shared_ptr<FakeScaleBench> bench) : bench_(std::move(bench)) {}
    std::shared_ptr<SerialDevice> MakeDevice() override {
        return std::make_shared<FakeScaleDevice>(bench_);
    }
    std::string ErrorText(std::uint32_t) override { return ""; }
    void RaiseThreadPriority() override {}

  private:
    std::shared_ptr<FakeScaleBench> bench_;
};

}  // namespace vantrel::test
