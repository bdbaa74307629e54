// Starting the program with the user's session: an XDG autostart entry.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// $XDG_CONFIG_HOME/autostart/<name>.desktop (default ~/.config/autostart).
std::filesystem::path AutostartEntryPath(const std::string& executableBaseName);

// What the entry starts when it cannot name the program itself: a symbolic link to the program,
// $XDG_CONFIG_HOME/MarloVantrel/bin/<name>, the name reduced to letters, digits, '.', '_', '-'
// (an other name gets one made of its hash).
std::filesystem::path AutostartLinkPath(const std::string& executableBaseName);

// Whether an entry can start `program` by its own path: absolute, UTF-8 (desktop entries are
// UTF-8 text), no control character, and no '%'. GLib looks the program up by its path before it
// turns the "%%" escape back into '%', so it refuses an entry whose program path holds one.
bool EntryCanName(std::string_view program);

// The entry's text: `program` by its absolute path, quoted and escaped as desktop entries
// require, so no character of the path can add an argument or a line. False for a path that
// EntryCanName refuses.
bool AutostartEntryText(const std::string& program, std::string& text);

// Writes (atomically) or removes the entry. A program whose path the entry cannot name is started
// through `link`, made to point at it; the link goes with the entry, and when it is not needed.
// False with the OS's reason in `error`.
bool SetAutostartEntry(const std::filesystem::path& entry, const std::filesystem::path& link,
                       const std::string& program, bool on, std::string& error);

}  // namespace vantrel
