// Free text in a profile value: the store keeps printable ASCII, so the rest is written out.
#pragma once

#include <optional>
#include <string>

namespace vantrel {

// UTF-8 text to printable ASCII: a character past ASCII or a control byte as "\u{4E2D}", a
// backslash that would read as the start of one as "\u{5C}"; everything else as it stands, so
// "C:\Logs" and "{value}" stay readable and scriptable.
std::string EscapeProfileText(const std::string& text);
// The text back; nothing when the stored value holds a byte the escape never writes.
std::optional<std::string> UnescapeProfileText(const std::string& stored);

}  // namespace vantrel
