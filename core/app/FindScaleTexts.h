// The search window's texts filled in: what it does, the try in progress, the scale found,
// nothing found.
#pragma once

#include <string>

#include "Strings.h"
#include "search/ScaleSearch.h"

namespace vantrel {

// What the search does and writes; with a scale on the network among `targets`, how that one
// address is searched.
std::string NoteText(UiLanguage language, const SearchTargets& targets);
// "Trying COM5 at 2400 7E1"; the scale on the network by its address.
std::string TryingText(UiLanguage language, const SearchStep& step, const SearchTargets& targets);
// "A&D on COM5, 2400 baud, 7E1: ST,+00012.34 g", and for a scale that answered only a request,
// on a line of its own, that it will be asked every N ms.
std::string FoundText(UiLanguage language, const SearchResult& result,
                      const SearchTargets& targets);
// What was tried (each port, and why one did not open) and what to check.
std::string NothingFoundText(UiLanguage language, const SearchResult& result,
                             const SearchTargets& targets);

}  // namespace vantrel
