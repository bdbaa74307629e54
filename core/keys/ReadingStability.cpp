// Stability marks of the A&D, MT-SICS, Sartorius and Ohaus print formats.
#include "ReadingStability.h"

#include "serial/LineEnd.h"

namespace vantrel {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view StripLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == '\r' || line.front() == '\n')) line.remove_prefix(1);
    return line;
}

void SkipBlanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

// Digits with at most one point in them; true when at least one digit was read.
bool ReadNumber(std::string_view s, std::size_t& i) {
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digit = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return digit;
}

// A unit: letters, '%' or '#' ("g", "kg", "lb", "ct", "pcs", "%").
bool ReadUnit(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    while (i < s.size() && (IsLetter(s[i]) || s[i] == '%' || s[i] == '#')) ++i;
    return i > start;
}

Stability AandD(std::string_view s) {
    if (s.size() < 3 || s[2] != ',') return Stability::Unknown;
    const std::string_view header = s.substr(0, 2);
    if (header == "ST" || header == "QT") return Stability::Stable;
    if (header == "US") return Stability::Unstable;
    if (header == "OL") return Stability::Overload;
    return Stability::Unknown;
}

Stability MtSics(std::string_view s) {
    if (s.size() < 3 || s[0] != 'S' || s[1] != ' ') return Stability::Unknown;
    if (s.size() > 3 && s[3] != ' ') return Stability::Unknown;
    switch (s[2]) {
        case 'S':
            return Stability::Stable;
        case 'D':
            return Stability::Unstable;
        case '+':
        case '-':
            return Stability::Overload;
        default:
            return Stability::Unknown;
    }
}

// The value field of the Sartorius forms: a sign, blanks, the number, then blanks and a unit.
Stability SartoriusValue(std::string_view s) {
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return Stability::Unknown;
    std::size_t i = 1;
    SkipBlanks(s, i);
    if (!ReadNumber(s, i)) return Stability::Unknown;
    SkipBlanks(s, i);
    if (i == s.size()) return Stability::Unstable;
    if (!ReadUnit(s, i)) return Stability::Unknown;
    SkipBlanks(s, i);
    return i == s.size() ? Stability::Stable : Stability::Unknown;
}

Stability Sartorius(std::string_view s) {
    // The value field is right-aligned in 14 columns; shorter lines are some other format.
    if (s.size() >= 14 && (s[0] == '+' || s[0] == '-')) return SartoriusValue(s);
    // The 22-character form puts a six-column identifier ("N     ", "G#    ") in front.
    if (s.size() >= 20 && IsLetter(s[0])) return SartoriusValue(s.substr(6));
    return Stability::Unknown;
}

Stability Ohaus(std::string_view s) {
    std::size_t i = 0;
    SkipBlanks(s, i);
    if (i < s.size() && s[i] == '-') ++i;
    SkipBlanks(s, i);
    if (!ReadNumber(s, i)) return Stability::Unknown;
    const std::size_t beforeUnit = i;
    SkipBlanks(s, i);
    if (i == beforeUnit || !ReadUnit(s, i)) return Stability::Unknown;
    SkipBlanks(s, i);
    bool moving = false;
    if (i < s.size() && s[i] == '?') {
        moving = true;
        ++i;
    }
    SkipBlanks(s, i);
    if (i != s.size()) return Stability::Unknown;
    return moving ? Stability::Unstable : Stability::Stable;
}

}  // namespace

Stability ClassifyReading(std::string_view line) {
    const std::string_view s = StripLineEnd(line);
    for (auto rule : {AandD, MtSics, Sartorius, Ohaus}) {
        const Stability found = rule(s);
        if (found != Stability::Unknown) return found;
    }
    return Stability::Unknown;
}

const std::vector<std::uint8_t>& StableLineFilter::Filter(const std::uint8_t* chunk,
                                                          std::size_t count) {
    kept_.clear();
    std::size_t at = 0;
    while (at < count) {
        const std::size_t length = LineLength(chunk + at, count - at);
        const std::uint8_t last = chunk[at + length - 1];
        const bool complete = last == '\r' || last == '\n';
        bool keep = state_ == State::KeepingLine;
        if (state_ == State::LineStart) {
            const Stability s = ClassifyReading(
                std::string_view(reinterpret_cast<const char*>(chunk + at), length));
            keep = s != Stability::Unstable && s != Stability::Overload;
        }
        if (keep) kept_.insert(kept_.end(), chunk + at, chunk + at + length);
        state_ = complete ? State::LineStart : keep ? State::KeepingLine : State::DroppingLine;
        at += length;
    }
    return kept_;
}

}  // namespace vantrel
