// Whether the start of a line, its end not come yet, can still become a reading that is not
// stable: what a filter of stable readings needs to know before it may type the start.
#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel {

// No known format prints a line this long (its line end not counted); a longer line is text.
constexpr std::size_t kLongestReadingLine = 128;

// True while `lineStart` can still turn out to be a moving, overloaded, underloaded or error
// line of a known format (ParseScaleReading would read it so once it ends). False once the
// start rules that out; it is then safe to type it before the rest comes.
bool MayBecomeUnstableReading(std::string_view lineStart);

}  // namespace vantrel
