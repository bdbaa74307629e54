// What the platform does for "Find the scale...": the search window.
#pragma once

#include <optional>
#include <vector>

#include "search/ScaleSearch.h"
#include "search/SearchTargets.h"

namespace vantrel {

class FindScalePlatform {
  public:
    virtual ~FindScalePlatform() = default;
    // The search window, modal over the main window, on the UI thread: the note of what it
    // writes, then the search of `targets` with its progress and Cancel, then the result with
    // "Use it" and "Cancel" (or what was tried). The result when the user chose "Use it".
    virtual std::optional<SearchResult> FindScale(const SearchTargets& targets) = 0;
};

}  // namespace vantrel
