// SearchLine: the reader blocks in the device until bytes come or Close wakes it.
#include "SearchLine.h"

#include <algorithm>

#include "serial/CSerialException.h"

namespace vantrel {
namespace {

// Gathers a port's bytes on a reader thread while the searching thread sends requests and waits.
// The reader appends each chunk to heard_ under the shared signal's mutex and notifies, so new
// bytes, a read failure and a stop all wake the same waits. Forget before a request keeps earlier
// bytes out of its answer.
constexpr std::uint32_t kChunkBytes = 256;

}  // namespace

SearchLine::SearchLine(SerialPlatform& platform, SearchSignal& signal)
    : platform_(platform), signal_(signal) {}

SearchLine::~SearchLine() {
    Close();
}

bool SearchLine::Open(int port, const SearchSetting& setting, std::string& failure) {
    device_ = platform_.MakeDevice();
    if (!device_->Open(port)) {
        failure = device_->OpenFailure();
        device_.reset();
        return false;
    }
    try {
        device_->Configure(setting.baudRate, setting.LineAsOpened());
        device_->PrepareReceive();
    } catch (const CSerialException& e) {
        failure = e.what();
        // The port is already open here; resetting device_ as well makes a later Close return at
        // once and Send answer false.
        device_->Close();
        device_.reset();
        return false;
    }
    device_->SetChunkAtLineEnd(true);
    readerEnded_ = false;
    reader_ = std::thread(&SearchLine::Read, this);
    return true;
}

void SearchLine::Read() {
    std::uint8_t buffer[kChunkBytes];
    for (;;) {
        const ReadResult result = device_->ReadChunk(buffer, kChunkBytes);
        // Locked only after the read returns, so waits and Send can take the mutex while the
        // reader blocks.
        std::lock_guard lock(signal_.mutex);
        if (result.kind != ReadResult::Data) {
            readerEnded_ = true;
            signal_.changed.notify_all();
            return;
        }
        lastByte_ = Clock::now();
        if (heard_.empty()) firstByte_ = lastByte_;
        heard_.append(reinterpret_cast<const char*>(buffer), result.count);
        signal_.changed.notify_all();
    }
}

bool SearchLine::Send(const std::string& bytes) {
    {
        std::lock_guard lock(signal_.mutex);
        if (signal_.stopped || device_ == nullptr) return false;
    }
    const WriteResult result = device_->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              static_cast<std::uint32_t>(bytes.size()));
    return result.kind == WriteResult::Written;
}

std::string SearchLine::WaitUntil(Clock::time_point deadline, const Enough& enough) {
    std::unique_lock lock(signal_.mutex);
    // `enough` runs with the mutex held, so it must not call back into this line. A timeout
    // returns the bytes too, so callers test them again.
    signal_.changed.wait_until(lock, deadline,
                               [&] { return signal_.stopped || readerEnded_ || enough(heard_); });
    return heard_;
}

void SearchLine::WaitForQuiet(Clock::duration quiet, Clock::time_point deadline) {
    std::unique_lock lock(signal_.mutex);
    const Clock::time_point from = Clock::now();
    while (!signal_.stopped && !readerEnded_) {
        // With quiet 250 ms and a byte 100 ms into the wait, this ends at 350 ms; another at 300
        // ms moves it to 550 ms, never past `deadline`.
        const Clock::time_point until = std::min(std::max(lastByte_, from) + quiet, deadline);
        if (Clock::now() >= until) return;
        signal_.changed.wait_until(lock, until);
    }
}

void SearchLine::Forget() {
    std::lock_guard lock(signal_.mutex);
    heard_.clear();
    firstByte_ = {};
}

SearchLine::Clock::time_point SearchLine::FirstByteTime() {
    std::lock_guard lock(signal_.mutex);
    return firstByte_;
}

void SearchLine::Close() {
    if (device_ == nullptr) return;
    device_->Wake();
    // Joined without holding the mutex, which the reader needs to finish, and before the device it
    // reads from is released.
    if (reader_.joinable()) reader_.join();
    device_->Close();
    device_.reset();
}

}  // namespace vantrel
