// LogRow: the CSV form of a reading, safe to open in a spreadsheet.
#include "LogRow.h"

#include <cstdio>

namespace vantrel {
namespace {

// Builds the log's CSV text: file name, header and rows. LogRowText passes free text through
// Field, which first defuses what a spreadsheet would take for a formula and then quotes where
// needed. HeaderSeparator goes the other way and tells from a file's start which separator its
// header was written with.
bool LooksLikeFormula(std::string_view field) {
    if (field.empty()) return false;
    const char first = field[0];
    if (first != '=' && first != '+' && first != '-' && first != '@') return false;
    // A plain negative number is data, not a formula.
    if (first == '-' && field.size() > 1 &&
        field.find_first_not_of("0123456789.,", 1) == std::string_view::npos) {
        return false;
    }
    return true;
}

std::string Field(std::string_view text, char separator) {
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A;B with ';'
    // becomes "'=A;B".
    std::string field = LooksLikeFormula(text) ? "'" + std::string(text) : std::string(text);
    if (field.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string LogHeader(char separator) {
    std::string header;
    for (const char* name : {"time", "port", "family", "value", "unit", "status", "typed"}) {
        header += name;
        header += separator;
    }
    return header + "raw\r\n";
}

// The columns must keep the order of LogHeader, with the raw line last.
std::string LogRowText(const LogEntry& e, const NumberForm& form) {
    const char sep = form.ListSeparator();
    std::string row;
    for (const std::string& text :
         {e.time.Iso8601(), Field(e.port, sep), std::string(FamilyName(e.reading.family)),
          Field(form.Format(e.reading), sep), Field(e.reading.unit, sep),
          std::string(StatusName(e.reading.status)), Field(e.typed, sep)}) {
        row += text;
        row += sep;
    }
    // Escaping first turns the raw line's own CR and LF into visible text, so they cannot break
    // the row.
    return row + Field(EscapedRawLine(e.raw), sep) + "\r\n";
}

std::string LogFileName(const LocalTime& time, int number) {
    return "vantrel-" + time.Date() + (number > 1 ? "-" + std::to_string(number) : "") + ".csv";
}

std::optional<char> HeaderSeparator(std::string_view start) {
    for (const char separator : {',', ';'}) {
        if (start.starts_with(LogHeader(separator))) return separator;
    }
    return std::nullopt;
}

std::string EscapedRawLine(std::string_view raw) {
    std::string text;
    for (char c : raw) {
        // A plain char may be signed, and bytes from 0x80 up would then compare as negative.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            // Doubled so that a backslash in the data cannot be mistaken for the start of an
            // escape.
            text += "\\\\";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace vantrel
