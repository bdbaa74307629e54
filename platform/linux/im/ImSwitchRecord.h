// The file that keeps which input contexts were switched to direct input and from what.
#pragma once

#include <string>
#include <vector>

#include "InputMethodPresence.h"

namespace vantrel {

// One switch not yet put back: written before the switch, so that a run killed during a reading
// leaves it for the next start.
struct ImSwitchRecord {
    InputMethodKind kind = InputMethodKind::Absent;
    std::string from;    // the state switched from, as InputMethodReading has it
    std::string direct;  // the state switched to; empty in a record of an older run
    // The window whose input context was switched ("x11:" and the X window's number); empty
    // where the key sink names none.
    std::string window;
};

// The records in the file at `path`; none when it is missing or unreadable.
std::vector<ImSwitchRecord> ReadSwitchRecords(const std::string& path);
// Replaces the file with `records`, written beside and renamed over so that a crash leaves the
// old file or the new one; removes it when there are none.
void WriteSwitchRecords(const std::string& path, const std::vector<ImSwitchRecord>& records);

}  // namespace vantrel
