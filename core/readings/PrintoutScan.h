// A cursor over one printed line, with the pieces every print format is built of.
#pragma once

#include <cstddef>
#include <string_view>

#include "ScaleReading.h"

namespace vantrel::printout {

bool IsDigit(char c);
bool IsLetter(char c);
// Case-blind comparison of ASCII words.
bool SameWord(std::string_view a, std::string_view b);

class PrintoutScan {
  public:
    explicit PrintoutScan(std::string_view line) : line_(line) {}

    bool AtEnd() const { return at_ == line_.size(); }
    std::size_t position() const { return at_; }
    std::string_view Rest() const { return line_.substr(at_); }
    // The byte under the cursor; 0 at the end.
    char Peek() const { return AtEnd() ? '\0' : line_[at_]; }
    // Moves past `c` when it is next.
    bool Take(char c);
    // Moves past `text` when it comes next.
    bool Take(std::string_view text);
    // Blanks skipped.
    std::size_t SkipBlanks();
    // True when only blanks are left.
    bool OnlyBlanksLeft();
    // An optional '+' or '-', blanks, then digits with at most one point; sets `negative` and
    // `number`. False, with the cursor where it was, when no digit comes.
    bool ReadValue(ScaleReading& reading);
    // Digits with at most one point, bracketed digits among them; sets `number`. False when no
    // digit comes.
    bool ReadUnsignedValue(ScaleReading& reading);
    // Letters, '%' and '#' ("g", "kg", "PC", "%"); empty when none comes.
    std::string_view ReadUnit();
    // Letters only.
    std::string_view ReadWord();

  private:
    bool TakeBracketedDigits(std::string& digits);

    std::string_view line_;
    std::size_t at_ = 0;
};

// The value's digits as the reading keeps them: leading zeros gone, "0" before a bare point.
std::string NumberFromDigits(std::string_view digits);

// The line without the line ends (CR, LF, ETX) around it.
std::string_view WithoutLineEnds(std::string_view line);

}  // namespace vantrel::printout
