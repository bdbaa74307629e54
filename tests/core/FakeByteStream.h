// A device server in memory: connections that are refused or accepted, bytes it sends in the
// pieces a test chooses, what the client sent on each connection, and a dropped connection.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/ByteStream.h"
#include "net/NetworkLink.h"

namespace vantrel::test {

struct FakeServer {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> refusals;  // the failure texts of the next connects
    int attempts = 0;
    int connection = 0;              // the accepted connection the pieces below belong to
    std::deque<std::string> pieces;  // each one a Read
    bool dropPending = false;        // after the pieces, the connection ends
    std::uint32_t dropCode = 0;
    std::vector<std::string> sent{""};  // per connection (index 0: none yet)
    std::string lastHost;               // "host:port" of the last accepted connection

    void Send(const std::string& bytes) {
        std::lock_guard lock(mutex);
        pieces.push_back(bytes);
        changed.notify_all();
    }
    void Drop(std::uint32_t code) {
        std::lock_guard lock(mutex);
        dropPending = true;
        dropCode = code;
        changed.notify_all();
    }
    // Waits (at most ten seconds, so a broken device fails the test instead of hanging it).
    template <typename Predicate>
    bool WaitFor(Predicate done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return done(*this); });
    }
    std::string SentOn(int index) {
        std::lock_guard lock(mutex);
        return index < static_cast<int>(sent.size()) ? sent[index] : "";
    }
};

class FakeByteStream : public ByteStream {
  public:
    explicit FakeByteStream(std::shared_ptr<FakeServer> server) : server_(std::move(server)) {}

    bool Connect(const std::string& host, std::uint16_t port, std::string& failure) override {
        std::lock_guard lock(server_->mutex);
        ++server_->attempts;
        server_->changed.notify_all();
        if (!server_->refusals.empty()) {
            failure = server_->refusals.front();
            server_->refusals.pop_front();
            return false;
        }
        host_ = host + ":" + std::to_string(port);
        server_->lastHost = host_;
        id_ = ++server_->connection;
        server_->sent.resize(id_ + 1);
        server_->dropPending = false;
        return true;
    }
    StreamRead Read(std::uint8_t* buffer, std::uint32_t capacity, int timeoutMs) override {
        std::unique_lock lock(server_->mutex);
        auto ready = [&] {
            return woken_ || id_ != server_->connection || !server_->pieces.empty() ||
                   server_->dropPending;
        };
        if (timeoutMs < 0) {
            server_->changed.wait(lock, ready);
        } else if (!server_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
            return {StreamRead::Silence, 0, 0};
        }
        if (woken_) return {StreamRead::Woken, 0, 0};
        if (server_->pieces.empty() || id_ != server_->connection) {
            server_->dropPending = false;
            return {StreamRead::Closed, 0, server_->dropCode};
        }
        std::string& piece = server_->pieces.front();
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(piece.size(), capacity));
        std::memcpy(buffer, piece.data(), n);
        piece.erase(0, n);
        if (piece.empty()) server_->pieces.pop_front();
        return {StreamRead::Data, n, 0};
    }
    bool Send(const std::uint8_t* bytes, std::uint32_t count) override {
        std::lock_guard lock(server_->mutex);
        if (woken_ || id_ == 0) return false;
        server_->sent[id_].append(reinterpret_cast<const char*>(bytes), count);
        server_->changed.notify_all();
        return true;
    }
    void Wake() override {
        std::lock_guard lock(server_->mutex);
        woken_ = true;
        server_->changed.notify_all();
    }

  private:
    std::shared_ptr<FakeServer> server_;
    std::string host_;
    int id_ = 0;
    bool woken_ = false;
};

// A link to the fake server with short pauses, its notices kept in `notices`.
inline NetworkLink FakeLink(std::shared_ptr<FakeServer> server, const NetAddress& address,
                            std::shared_ptr<std::vector<std::string>> notices) {
    NetworkLink link;
    link.address = address;
    link.makeStream = [server] { return std::make_unique<FakeByteStream>(server); };
    link.errorText = [](std::uint32_t code) {
        return code == 104 ? std::string("Connection reset by peer") : std::string();
    };
    link.notice = [server, notices](const std::string& text) {
        std::lock_guard lock(server->mutex);
        notices->push_back(text);
        server->changed.notify_all();
    };
    link.firstRetryMs = 1;
    link.longestRetryMs = 4;
    return link;
}

}  // namespace vantrel::test
