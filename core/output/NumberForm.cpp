// NumberForm: the reading's digits with the chosen decimal mark.
#include "NumberForm.h"

namespace vantrel {
namespace {

// A decimal mark is one character, neither a digit nor a sign nor a blank; the desktop may
// hand anything (an empty locale field, a multi-character string), and then the point stands.
bool IsUsableMark(const std::string& mark) {
    if (mark.empty() || mark.size() > 4) return false;
    const auto first = static_cast<unsigned char>(mark[0]);
    if (first < 0x80)
        return mark.size() == 1 && first > ' ' && first < 0x7F && !(first >= '0' && first <= '9') &&
               first != '-' && first != '+';
    return true;
}

}  // namespace

NumberForm NumberForm::Of(DecimalMarkChoice choice, const std::string& desktopMark) {
    switch (choice) {
        case DecimalMarkChoice::Comma:
            return NumberForm(",");
        case DecimalMarkChoice::Desktop:
            return NumberForm(IsUsableMark(desktopMark) ? desktopMark : ".");
        case DecimalMarkChoice::Point:
            break;
    }
    return NumberForm(".");
}

std::string NumberForm::Format(const ScaleReading& reading) const {
    // ScaleReading keeps the digits as printed without sign, blanks or leading zeros.
    std::string text;
    if (!reading.HasValue()) return text;
    if (reading.negative) text += '-';
    for (char c : reading.number) {
        if (c == '.') {
            text += decimalMark_;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace vantrel
