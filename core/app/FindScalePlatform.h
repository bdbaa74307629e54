// What the platform does for "Find the scale...": the search window.
#pragma once

#include <optional>
#include <vector>

#include "search/ScaleSearch.h"

namespace vantrel {

class FindScalePlatform {
  public:
    virtual ~FindScalePlatform() = default;
    // The search window, modal over the main window, on the UI thread: the note of what it
    // writes, then the search over `ports` with its progress and Cancel, then the result with
    // "Use it" and "Cancel" (or what was tried). The result when the user chose "Use it".
    virtual std::optional<SearchResult> FindScale(const std::vector<int>& ports) = 0;
};

}  // namespace vantrel
