// The scanning pieces the print formats share.
#include "PrintoutScan.h"

#include <string>

namespace vantrel::printout {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The fold touches only A to Z, so the result does not depend on the locale; all other bytes must
// match exactly.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool PrintoutScan::Take(char c) {
    // Peek answers 0 at the end as well, so without AtEnd a Take('\0') there would push the cursor
    // past the line.
    if (Peek() != c || AtEnd()) return false;
    ++at_;
    return true;
}

bool PrintoutScan::Take(std::string_view text) {
    // substr stops at the line's end, so a text longer than what is left compares unequal and the
    // cursor stays.
    if (Rest().substr(0, text.size()) != text) return false;
    at_ += text.size();
    return true;
}

std::size_t PrintoutScan::SkipBlanks() {
    const std::size_t start = at_;
    while (!AtEnd() && line_[at_] == ' ') ++at_;
    return at_ - start;
}

// The blanks stay skipped even when the answer is false.
bool PrintoutScan::OnlyBlanksLeft() {
    SkipBlanks();
    return AtEnd();
}

bool PrintoutScan::ReadValue(ScaleReading& reading) {
    const std::size_t start = at_;
    bool negative = false;
    if (Take('-')) {
        negative = true;
    } else {
        Take('+');
    }
    SkipBlanks();
    if (!ReadUnsignedValue(reading)) {
        // Gives back the sign and blanks too; `negative` is set only once digits have followed, so
        // a failed try leaves the reading untouched.
        at_ = start;
        return false;
    }
    reading.negative = negative;
    return true;
}

// A second point ends the value: "1.2.3" gives "1.2" with the cursor on the second point. Brackets
// count only after a digit or point, so "123.5[6]" gives "123.56".
bool PrintoutScan::ReadUnsignedValue(ScaleReading& reading) {
    const std::size_t start = at_;
    std::string digits;
    bool point = false;
    while (!AtEnd()) {
        const char c = line_[at_];
        if (IsDigit(c)) {
            digits += c;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else if (c == '[' && !digits.empty() && TakeBracketedDigits(digits)) {
            // The cursor is already past the ']', so the step at the loop's foot would lose the
            // byte after it.
            continue;
        } else {
            break;
        }
        ++at_;
    }
    // A bare "." was collected but is no value.
    if (digits.find_first_of("0123456789") == std::string::npos) {
        at_ = start;
        return false;
    }
    reading.number = NumberFromDigits(digits);
    return true;
}

// Digits a balance has not verified come in brackets, "123.5[6]": they belong to the value.
bool PrintoutScan::TakeBracketedDigits(std::string& digits) {
    std::size_t close = at_ + 1;
    while (close < line_.size() && IsDigit(line_[close])) ++close;
    // Empty, unclosed or non-digit brackets take nothing, and the value ends before the '['.
    if (close == at_ + 1 || close == line_.size() || line_[close] != ']') return false;
    digits.append(line_.substr(at_ + 1, close - at_ - 1));
    at_ = close + 1;
    return true;
}

std::string_view PrintoutScan::ReadUnit() {
    const std::size_t start = at_;
    while (!AtEnd() && (IsLetter(line_[at_]) || line_[at_] == '%' || line_[at_] == '#')) ++at_;
    return line_.substr(start, at_ - start);
}

std::string_view PrintoutScan::ReadWord() {
    const std::size_t start = at_;
    while (!AtEnd() && IsLetter(line_[at_])) ++at_;
    return line_.substr(start, at_ - start);
}

// Needs at least one digit, as front() and back() require text. The last digit and the one before
// a point survive: "000" gives "0", "007.50" gives "7.50", ".5" gives "0.5" and "12." gives "12".
// Trailing zeros stay.
std::string NumberFromDigits(std::string_view digits) {
    std::size_t zeros = 0;
    while (zeros + 1 < digits.size() && digits[zeros] == '0' && digits[zeros + 1] != '.') ++zeros;
    std::string number(digits.substr(zeros));
    if (number.front() == '.') number.insert(number.begin(), '0');
    if (number.back() == '.') number.pop_back();
    return number;
}

std::string_view WithoutLineEnds(std::string_view line) {
    const auto isEnd = [](char c) { return c == '\r' || c == '\n' || c == '\x03'; };
    while (!line.empty() && isEnd(line.front())) line.remove_prefix(1);
    while (!line.empty() && isEnd(line.back())) line.remove_suffix(1);
    return line;
}

}  // namespace vantrel::printout
