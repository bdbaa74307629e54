// The note of an input method this program closed, read back by a later run.
#pragma once

#include <optional>

#include "ImeOpenState.h"

namespace vantrel {

// Where the program notes an input method it closed, so that a run ended hard is made good by
// the next one.
class ImeClosedMarker {
  public:
    virtual ~ImeClosedMarker() = default;
    virtual void Save(const ImeContext& context) = 0;
    virtual std::optional<ImeContext> Load() = 0;
    virtual void Clear() = 0;
};

}  // namespace vantrel
