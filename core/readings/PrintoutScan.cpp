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

bool PrintoutScan::Take(char c) {
    // Peek gives 0 at the end, so without the AtEnd test Take('\0') would step past the line, and
    // AtEnd, which tests for equality, would no longer hold.
    if (Peek() != c || AtEnd()) return false;
    ++at_;
    return true;
}

bool PrintoutScan::Take(std::string_view text) {
    if (Rest().substr(0, text.size()) != text) return false;
    at_ += text.size();
    return true;
}

std::size_t PrintoutScan::SkipBlanks() {
    const std::size_t start = at_;
    while (!AtEnd() && line_[at_] == ' ') ++at_;
    return at_ - start;
}

// The cursor stays past the blanks even when the answer is false; ParseMtSics counts on that.
bool PrintoutScan::OnlyBlanksLeft() {
    SkipBlanks();
    return AtEnd();
}

// The sign is kept aside until digits are found, so a failed read leaves `negative` as well as
// `number` untouched. "-  12.5" gives negative and "12.5".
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
        at_ = start;
        return false;
    }
    reading.negative = negative;
    return true;
}

// A second point ends the value: "1.2.3" gives "1.2" with the cursor on the second point. A lone
// "." is no value.
bool PrintoutScan::ReadUnsignedValue(ScaleReading& reading) {
    const std::size_t start = at_;
    bool digit = false, point = false;
    for (; !AtEnd(); ++at_) {
        const char c = line_[at_];
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit) {
        at_ = start;
        return false;
    }
    reading.number = NumberFromDigits(line_.substr(start, at_ - start));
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

// Needs at least one digit, as ReadUnsignedValue makes sure; front and back are undefined on an
// empty string. The zero before a point and the last digit stay: "00123.45" becomes "123.45",
// "000" becomes "0", "12." becomes "12". Zeros after the point are kept, so "12.340" stays as
// printed.
std::string NumberFromDigits(std::string_view digits) {
    std::size_t zeros = 0;
    while (zeros + 1 < digits.size() && digits[zeros] == '0' && digits[zeros + 1] != '.') ++zeros;
    std::string number(digits.substr(zeros));
    if (number.front() == '.') number.insert(number.begin(), '0');
    if (number.back() == '.') number.pop_back();
    return number;
}

std::string_view WithoutLineEnds(std::string_view line) {
    while (!line.empty() && (line.front() == '\r' || line.front() == '\n')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

}  // namespace vantrel::printout
