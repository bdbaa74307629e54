// What a receiving port hands on, gathered for a test to wait for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace vantrel::test {

class ReceivedBytes {
  public:
    // The port's onData callback, with `owner` pointing at this object.
    static void OnData(void* self, const std::uint8_t* data, std::uint32_t count) {
        auto* r = static_cast<ReceivedBytes*>(self);
        std::lock_guard lock(r->mutex_);
        r->bytes_.append(reinterpret_cast<const char*>(data), count);
        r->changed_.notify_all();
    }
    // All bytes so far, once there are `size` of them or `limit` has passed.
    std::string WaitFor(std::size_t size,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return bytes_.size() >= size; });
        return bytes_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string bytes_;
};

}  // namespace vantrel::test
