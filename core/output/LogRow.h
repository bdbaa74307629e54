// One row of the reading log as CSV text, and the log's header and file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "NumberForm.h"
#include "ReadingTemplate.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// What the log keeps of one reading.
struct LogEntry {
    LocalTime time;
    std::string port;  // "COM5"
    ScaleReading reading;
    std::string typed;  // as PiecesAsText shows it; empty when nothing was typed
    std::string raw;    // the line as received, line end included
};

// "time,port,family,value,unit,status,typed,raw" with `separator`, CR LF at the end.
std::string LogHeader(char separator);
// The entry's row, CR LF at the end. Text fields are quoted when they hold the separator, a
// quote or a line break; a text field that a spreadsheet would take for a formula gets a ' in
// front; the raw line shows its control bytes as \r, \n, \xHH and a backslash as \\.
std::string LogRowText(const LogEntry& entry, const NumberForm& form);
// "vantrel-2026-12-16.csv": one file per local day; `number` 2 and up name the day's further
// files, "vantrel-2026-12-16-2.csv", for rows with another separator.
std::string LogFileName(const LocalTime& time, int number = 1);
// The separator of the header that `start`, a file's first bytes, begins with; nothing when it
// begins with anything else.
std::optional<char> HeaderSeparator(std::string_view start);
// The raw line with its control bytes and bytes past ASCII written out.
std::string EscapedRawLine(std::string_view raw);

}  // namespace vantrel
