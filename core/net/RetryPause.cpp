// RetryPause: doubling with a ceiling.
#include "RetryPause.h"

#include <algorithm>

namespace vantrel {

std::uint32_t RetryPause::Next() {
    const std::uint32_t pause = nextMs_;
    nextMs_ = nextMs_ >= longestMs_ / 2 ? longestMs_ : nextMs_ * 2;
    return std::min(pause, longestMs_);
}

}  // namespace vantrel
