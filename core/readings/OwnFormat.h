// The user's own printout pattern: its parse, with the fault in words, and the reading of a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScaleReading.h"

namespace vantrel {

// What is wrong with a pattern; the settings window says it in the user's language.
enum class OwnFormatFault {
    None,
    TooLong,         // longer than kLongestOwnFormat
    Unclosed,        // a '{' without its '}'
    StrayClose,      // a '}' that closes nothing (write "}}" for the brace itself)
    UnknownField,    // "{weight}": only value, unit, status and skip are fields
    NoValue,         // no {value}
    Twice,           // a field given twice
    NoStatusWords,   // "{status}" or "{status:}": the words are to be listed
    NoMeaning,       // "{status:ST}": a word without "=stable", "=moving", ...
    UnknownMeaning,  // "{status:ST=good}"
    FieldsTouch,     // "{value}{skip}": where one ends and the next begins cannot be told
};

struct OwnFormatError {
    OwnFormatFault fault = OwnFormatFault::None;
    // The piece of the pattern at fault, as written: "{weight}", "good", "ST".
    std::string piece;
};

constexpr std::size_t kLongestOwnFormat = 256;

// A pattern is literal text and fields:
//   {value}   an optional sign, blanks, digits with at most one '.' or ','
//   {unit}    letters, '%' and '#' ("g", "kg", "PC"); may be absent from the line
//   {status:ST=stable,US=moving,OL=overload}  one of the listed words, with its meaning
//             (stable, moving, overload, underload, error); an empty word ("=stable") is what
//             the line means when none of the others stands there
//   {skip}    a run of characters that are no blank, left unread (a label, a counter)
// A blank matches any run of blanks, none included; "{{" and "}}" are the braces themselves.
// The line matches when the pattern reads it whole, blanks at either end aside. Every piece
// moves forward and never comes back, so a line is read in one pass whatever the pattern.
class OwnFormat {
  public:
    // Nothing, with `error` set, when the pattern does not read.
    static std::optional<OwnFormat> Parse(std::string_view pattern, OwnFormatError& error);

    // The reading of a line (line ends allowed), family "own"; nothing when it does not match.
    std::optional<ScaleReading> Read(std::string_view line) const;

  private:
    enum class Kind { Literal, Blanks, Value, Unit, Status, Skip };
    struct StatusWord {
        std::string word;
        ReadingStatus status;
    };
    struct Piece {
        Kind kind;
        std::string literal;
        std::vector<StatusWord> words;  // longest first, so "ST" is tried before "S"
    };

    bool ReadPiece(const Piece& piece, std::string_view line, std::size_t& at,
                   ScaleReading& reading) const;

    std::vector<Piece> pieces_;
};

}  // namespace vantrel
