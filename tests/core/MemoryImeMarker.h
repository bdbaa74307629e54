// The note of a closed input method, held in memory for the guard's tests.
#pragma once

#include "keys/ImeClosedMarker.h"

namespace vantrel::test {

class MemoryImeMarker : public ImeClosedMarker {
  public:
    void Save(const ImeContext& context) override { stored = context; }
    std::optional<ImeContext> Load() override { return stored; }
    void Clear() override { stored.reset(); }
    std::optional<ImeContext> stored;
};

}  // namespace vantrel::test
