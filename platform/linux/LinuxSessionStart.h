// Starting the program with the user's session: an XDG autostart entry.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// $XDG_CONFIG_HOME/autostart/<name>.desktop (default ~/.config/autostart).
std::filesystem::path AutostartEntryPath(const std::string& executableBaseName);

// The entry's text: the program by its absolute path, quoted and escaped as desktop entries
// require, so no character of the path can add an argument or a line. False for a path that
// cannot be written safely (a control character in it, a relative path).
bool AutostartEntryText(const std::string& executable, std::string& text);

// Writes (atomically) or removes the entry. False with the OS's reason in `error`.
bool SetAutostartEntry(const std::filesystem::path& entry, const std::string& executable, bool on,
                       std::string& error);

}  // namespace vantrel
