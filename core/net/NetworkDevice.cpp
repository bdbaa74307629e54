// NetworkDevice: chunks as a serial line gives them (a line end, the buffer full, or 100 ms of
// silence after a byte), Telnet taken out, and the connection kept up for the reader.
#include "NetworkDevice.h"

#include <algorithm>
#include <chrono>

#include "ComPortCommands.h"
#include "app/TextFields.h"

namespace vantrel {
namespace {
constexpr int kReadIntervalMs = 100;
}  // namespace

NetworkDevice::NetworkDevice(NetworkLink link)
    : link_(std::move(link)), pause_(link_.firstRetryMs, link_.longestRetryMs) {}

NetworkDevice::~NetworkDevice() {
    Close();
}

void NetworkDevice::Notify(const std::string& text, const std::string& why) const {
    if (link_.notice) link_.notice(Said(text, why));
}

// The OS's text goes in as it came: it is in the language the system speaks.
std::string NetworkDevice::Said(const std::string& text, const std::string& why) const {
    return FillFields(text, {{"address", PortName()}, {"why", why}});
}

bool NetworkDevice::Open(int) {
    std::string failure;
    if (!ConnectStream(failure)) {
        openFailure_ = Said(link_.texts.cannotConnect, failure);
        return false;
    }
    openFailure_.clear();
    open_ = true;
    return true;
}

// A new stream, kept where Wake can reach it while it connects; on success the Telnet session
// starts over, as a device server treats every connection as new.
bool NetworkDevice::ConnectStream(std::string& failure) {
    std::shared_ptr<ByteStream> stream = link_.makeStream();
    if (stream == nullptr) {
        failure = link_.texts.noConnections;
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (wakeCalled_) {
            failure = link_.texts.givenUp;
            return false;
        }
        stream_ = stream;
        connected_ = false;
    }
    const bool ok = stream->Connect(link_.address.host, link_.address.port, failure);
    {
        std::lock_guard lock(mutex_);
        if (!ok || wakeCalled_) {
            stream_.reset();
            return false;
        }
        connected_ = true;
    }
    if (rfc2217()) {
        telnet_ = TelnetSession();
        Send(telnet_.Start());
    }
    return true;
}

void NetworkDevice::Configure(std::uint32_t baudRate, const LineSettings& line) {
    baudRate_ = baudRate;
    line_ = line;
    configured_ = true;
}

std::shared_ptr<ByteStream> NetworkDevice::CurrentStream() {
    {
        std::lock_guard lock(mutex_);
        if (wakeCalled_) return nullptr;
        if (connected_) return stream_;
    }
    return Reconnect();
}

std::shared_ptr<ByteStream> NetworkDevice::Reconnect() {
    for (;;) {
        if (!PauseBeforeRetry()) return nullptr;
        std::string failure;
        if (ConnectStream(failure)) {
            pause_.Reset();
            Notify(link_.texts.connectedAgain);
            std::lock_guard lock(mutex_);
            return stream_;
        }
        std::lock_guard lock(mutex_);
        if (wakeCalled_) return nullptr;
    }
}

bool NetworkDevice::PauseBeforeRetry() {
    const auto pause = std::chrono::milliseconds(pause_.Next());
    std::unique_lock lock(mutex_);
    return !woken_.wait_for(lock, pause, [this] { return wakeCalled_; });
}

// Reported once per loss; the tries that follow are silent until one succeeds.
void NetworkDevice::Lost(std::uint32_t errorCode) {
    {
        std::lock_guard lock(mutex_);
        if (wakeCalled_) return;
        // A write still waiting on the old connection gives up.
        if (stream_ != nullptr) stream_->Wake();
        stream_.reset();
        connected_ = false;
    }
    std::string why = errorCode == 0 ? link_.texts.closedByPeer : link_.errorText(errorCode);
    if (why.empty()) why = FillFields(link_.texts.errorCode, {{"code", std::to_string(errorCode)}});
    Notify(link_.texts.lost, why);
}

std::uint32_t NetworkDevice::Decode(const std::uint8_t* raw, std::uint32_t count,
                                    std::uint8_t* data) {
    std::uint32_t kept = count;
    if (rfc2217()) {
        std::vector<std::uint8_t> replies;
        kept = static_cast<std::uint32_t>(telnet_.Receive(raw, count, data, replies));
        if (telnet_.TakeComPortAccepted() && configured_) {
            const std::vector<std::uint8_t> settings = ComPortSettings(baudRate_, line_);
            replies.insert(replies.end(), settings.begin(), settings.end());
        }
        if (!replies.empty()) Send(replies);
        // Told once: every reconnection asks again and would be declined again.
        if (telnet_.TakeComPortRefused() && configured_ && !refusalTold_) {
            refusalTold_ = true;
            Notify(link_.texts.comPortRefused);
        }
    } else {
        std::copy(raw, raw + count, data);
    }
    // The contract of 7 data bits holds whatever the server does with the eighth.
    if (line_.dataBits == 7) {
        for (std::uint32_t i = 0; i < kept; ++i) data[i] &= 0x7F;
    }
    return kept;
}

ReadResult NetworkDevice::ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) {
    chunker_.SetEnabled(chunkAtLineEnd_);
    std::uint32_t count = chunker_.TakeHeld(buffer, capacity);
    if (const std::uint32_t line = chunker_.CutAtLineEnd(buffer, count); line != 0) {
        return {ReadResult::Data, line, 0};
    }
    for (;;) {
        const std::shared_ptr<ByteStream> stream = CurrentStream();
        if (stream == nullptr) return {ReadResult::Woken, 0, 0};
        const std::uint32_t room = std::min<std::uint32_t>(capacity - count, raw_.size());
        const StreamRead r = stream->Read(raw_.data(), room, count == 0 ? -1 : kReadIntervalMs);
        switch (r.kind) {
            case StreamRead::Woken:
                return {ReadResult::Woken, 0, 0};
            case StreamRead::Silence:
                if (count != 0) return {ReadResult::Data, count, 0};
                break;
            case StreamRead::Closed:
                Lost(r.errorCode);
                if (count != 0) return {ReadResult::Data, count, 0};
                break;
            case StreamRead::Data:
                count += Decode(raw_.data(), r.count, buffer + count);
                if (const std::uint32_t line = chunker_.CutAtLineEnd(buffer, count); line != 0) {
                    return {ReadResult::Data, line, 0};
                }
                if (count == capacity) return {ReadResult::Data, count, 0};
                break;
        }
    }
}

bool NetworkDevice::Send(const std::vector<std::uint8_t>& bytes) {
    std::shared_ptr<ByteStream> stream;
    {
        std::lock_guard lock(mutex_);
        if (!connected_) return false;
        stream = stream_;
    }
    std::lock_guard send(sendMutex_);
    return stream->Send(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

WriteResult NetworkDevice::Write(const std::uint8_t* bytes, std::uint32_t count) {
    std::vector<std::uint8_t> wire;
    if (rfc2217()) {
        AppendEscaped(wire, bytes, count);
    } else {
        wire.assign(bytes, bytes + count);
    }
    // A send that fails on a lost connection is the reader's to report.
    Send(wire);
    std::lock_guard lock(mutex_);
    return {wakeCalled_ ? WriteResult::Woken : WriteResult::Written, 0};
}

void NetworkDevice::Wake() {
    std::lock_guard lock(mutex_);
    wakeCalled_ = true;
    if (stream_ != nullptr) stream_->Wake();
    woken_.notify_all();
}

void NetworkDevice::Close() {
    if (!open_.exchange(false)) return;
    Wake();
    std::lock_guard lock(mutex_);
    stream_.reset();
    connected_ = false;
}

}  // namespace vantrel
