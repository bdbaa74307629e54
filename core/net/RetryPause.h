// The pause before each new try at a lost connection: 1 s, doubling to at most 30 s.
#pragma once

#include <cstdint>

namespace vantrel {

class RetryPause {
  public:
    explicit RetryPause(std::uint32_t firstMs = 1000, std::uint32_t longestMs = 30000)
        : firstMs_(firstMs), longestMs_(longestMs), nextMs_(firstMs) {}

    // The pause before the coming try; the one after it is twice as long, up to the longest.
    std::uint32_t Next();
    // After a connection that worked: the next loss starts again at the first pause.
    void Reset() { nextMs_ = firstMs_; }

  private:
    std::uint32_t firstMs_;
    std::uint32_t longestMs_;
    std::uint32_t nextMs_;
};

}  // namespace vantrel
