// Pauses between typed keys that a closing port cuts short.
//
// The reader thread installs its TypingStop for as long as it types; the port's close requests
// the stop, which wakes a pause at once and ends paced typing before its next key.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vantrel {

class TypingStop {
  public:
    // Ends every pause now and any that starts later. Any thread.
    void Request();
    bool Requested() const;
    // Waits until `deadline` unless a stop is requested first; false when one was.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);

  private:
    mutable std::mutex mutex_;
    std::condition_variable requested_;
    bool stop_ = false;
};

// For the lifetime of this object, the calling thread's pauses listen to `stop`.
class ScopedTypingStop {
  public:
    explicit ScopedTypingStop(TypingStop& stop);
    ~ScopedTypingStop();
    ScopedTypingStop(const ScopedTypingStop&) = delete;
    ScopedTypingStop& operator=(const ScopedTypingStop&) = delete;

  private:
    TypingStop* previous_;
};

// Waits until `deadline` on the calling thread. False when typing must end instead: the
// thread's stop was requested or its right to type revoked. A thread without a TypingStop
// just sleeps.
bool PauseTypingUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace vantrel
