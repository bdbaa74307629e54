// One reading as a scale printed it: family, status, sign, value, unit, gross/net/tare.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The print formats this program understands.
enum class ReadingFamily {
    AandD,        // "ST,+00123.45  g", "01US,GS,+00012.34,kg"
    MtSics,       // "S S     12.345 g", "S D ...", "ES"
    Sartorius16,  // "+    123.45 g  "
    Sartorius22,  // "N     +    123.45 g  "
    Ohaus,        // "     123.4 g ?   Net"
    Toledo,       // STX, status words A B C, weight and tare digits, CR, checksum
    Sma,          // LF, status, range, G/N/T, motion, value, unit, CR
    Rinstrum,     // STX, sign, 7-character weight, status letters, unit, ETX
    ToledoPos,    // STX "01.25" CR, or STX '?' and a status byte CR
    Nci,          // LF weight+unit CR LF, LF 'S' and two status digits CR, ETX
    Generic,      // read by its shape: marks, words and value, no maker's exact layout
    Hid,          // a USB HID scale's input report, not a printout
    Own,          // read by the pattern the user wrote for a scale no reader knows
};

// Only a stable reading is a weight to use; the others say why there is none yet. Unsaid: the
// line carries a weight but no mark of its state, so nobody can tell whether it settled.
enum class ReadingStatus { Stable, Moving, Overload, Underload, Error, Unsaid };

// What the printout says the weight is; Unsaid when it says nothing.
enum class WeightKind { Unsaid, Gross, Net, Tare, Difference };

// The line itself stays with the caller, who has it: the reading holds only what was read out of
// it, in short strings.
struct ScaleReading {
    ReadingFamily family = ReadingFamily::AandD;
    ReadingStatus status = ReadingStatus::Stable;
    WeightKind kind = WeightKind::Unsaid;
    bool negative = false;
    // The value's digits as printed, without sign, blanks or leading zeros, with the scale's own
    // decimals and '.' for the point: "123.45", "0.042", "12.30", "1200". Empty when the line
    // carries no value (an overload mark, an error answer).
    std::string number;
    // As printed, blanks trimmed: "g", "kg", "lb", "PC", "%". Empty when the line names none
    // (a moving Sartorius line, an error).
    std::string unit;
    // The tare a Toledo frame carries beside the weight, in the same form as `number`.
    std::string tare;
    // The printout's own error or status code: "ES", "ET", "EL", "I" (MT-SICS), "Err 12"
    // (Sartorius), "E", "I", "T" (SMA), "checksum" (a Toledo frame whose checksum is wrong).
    std::string error;

    bool HasValue() const { return !number.empty(); }
    bool IsStable() const { return status == ReadingStatus::Stable; }
    // The number with its minus and `decimalMark` for the point: "-0.042", "12,30".
    std::string Text(char decimalMark = '.') const;
    // Digits after the point as printed: 2 for "12.30", 0 for "1200".
    int Decimals() const;
    // The value as a double; 0 without a value.
    double Value() const;
};

// No printout's line is this long (its line end not counted); a longer line is text.
constexpr std::size_t kLongestReadingLine = 128;

// Reads one line of a known format or, failing that, by the shapes printouts share. The line
// may carry its line ends (CR, LF, CR LF, ETX, a leading LF or CR, the checksum byte after a
// Toledo CR) and noise bytes in front. No value when the line is no reading (text, or an
// identification, capacity, date or time answer); the caller then treats it as text.
// The user's own format in use is tried first.
std::optional<ScaleReading> ParseScaleReading(std::string_view line);

class OwnFormat;
// The same with `own` (null: none) in place of the own format in use: a pattern being edited.
std::optional<ScaleReading> ParseScaleReading(std::string_view line, const OwnFormat* own);

// A line that carries only the status of the weight line sent before it (NCI: "S00" CR ETX):
// the status, or nothing when the line is no such line. The weight waits for it.
std::optional<ReadingStatus> StatusLineAfterWeight(std::string_view line);

// True when `reading` is a weight line that a status line may still follow: its own line said
// nothing of its state.
bool AwaitsStatusLine(const ScaleReading& reading);

// "A&D", "MT-SICS", ..., "generic": for the monitor, the log and messages.
const char* FamilyName(ReadingFamily family);
// "stable", "moving", "overload", "underload", "error", "unsaid".
const char* StatusName(ReadingStatus status);
// "gross", "net", "tare", "difference"; "" when unsaid.
const char* KindName(WeightKind kind);

}  // namespace vantrel
