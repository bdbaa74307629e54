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

namespace {

// Whether one byte is in a class such as "[+- ]" or "[A-Za-z%#]", given without its brackets.
bool InClass(std::string_view members, char c) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 2 < members.size() && members[i + 1] == '-') {
            if (c >= members[i] && c <= members[i + 2]) return true;
            i += 2;
        } else if (members[i] == c) {
            return true;
        }
    }
    return false;
}

// One element of a start shape: a byte, a class in brackets, '.' for any byte, '\' and a byte for
// that byte; then '*' for any number of them or '?' for at most one.
struct ShapeElement {
    std::string_view members;  // the class's members, or the byte itself
    bool anyByte = false;
    bool isClass = false;
    char repeat = 0;         // 0, '*' or '?'
    std::size_t length = 0;  // of the element in the shape, its repeat mark included

    bool Matches(char c) const {
        if (anyByte) return true;
        return isClass ? InClass(members, c) : members[0] == c;
    }
};

ShapeElement ReadElement(std::string_view shape) {
    ShapeElement e;
    if (shape[0] == '[') {
        const std::size_t close = shape.find(']', 2);
        e.members = shape.substr(1, close - 1);
        e.isClass = true;
        e.length = close + 1;
    } else if (shape[0] == '\\') {
        e.members = shape.substr(1, 1);
        e.length = 2;
    } else {
        e.anyByte = shape[0] == '.';
        e.members = shape.substr(0, 1);
        e.length = 1;
    }
    if (e.length < shape.size() && (shape[e.length] == '*' || shape[e.length] == '?')) {
        e.repeat = shape[e.length++];
    }
    return e;
}

// True while `start` can still be the beginning of a line of `shape`. The shape names the
// beginning that decides a line's fate: once it is passed, anything may follow; a '$' at its end
// says the line must end there. Repeats take all they can and never give back, so the shapes are
// written with each repeat followed by something it cannot take.
bool MayStartWith(std::string_view start, std::string_view shape) {
    std::size_t at = 0;
    while (!shape.empty()) {
        if (at == start.size()) return true;
        if (shape[0] == '$') return false;
        const ShapeElement e = ReadElement(shape);
        shape.remove_prefix(e.length);
        if (e.repeat == '*') {
            while (at < start.size() && e.Matches(start[at])) ++at;
        } else if (e.repeat == '?') {
            if (e.Matches(start[at])) ++at;
        } else if (e.Matches(start[at])) {
            ++at;
        } else {
            return false;
        }
    }
    return true;
}

// The beginnings of the moving and overloaded lines that ClassifyReading knows.
constexpr std::string_view kUnstableStarts[] = {
    "US,",
    "OL,",
    "S [D+-]",
    "[+-][ 0-9.]*$",
    "[A-Za-z][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][+-][ 0-9.]*$",
    "[ ]*-?[ ]*[0-9.][0-9.]*[ ][ ]*[A-Za-z%#][A-Za-z%#]*[ ]*\\?",
};

bool IsLineEnd(std::uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

}  // namespace

bool MayBecomeUnstableLine(std::string_view lineStart) {
    for (std::string_view shape : kUnstableStarts) {
        if (MayStartWith(lineStart, shape)) return true;
    }
    return false;
}

const std::vector<std::uint8_t>& StableLineFilter::Filter(const std::uint8_t* chunk,
                                                          std::size_t count) {
    kept_.clear();
    std::size_t at = 0;
    if (count != 0 && lineEndHalf_ != HalfLineEnd::None && chunk[0] == '\n') {
        // The LF of a CR LF that a chunk end split belongs to the line before it.
        if (lineEndHalf_ == HalfLineEnd::OfATypedLine) kept_.push_back('\n');
        at = 1;
    }
    lineEndHalf_ = HalfLineEnd::None;
    while (at < count) {
        const std::size_t length = LineLength(chunk + at, count - at);
        const bool complete = IsLineEnd(chunk[at + length - 1]);
        if (keepingLine_) {
            kept_.insert(kept_.end(), chunk + at, chunk + at + length);
            lineTyped_ = true;
        } else {
            Hold(chunk + at, length, complete);
        }
        if (complete) keepingLine_ = false;
        at += length;
        if (at == count && chunk[at - 1] == '\r') {
            lineEndHalf_ = lineTyped_ ? HalfLineEnd::OfATypedLine : HalfLineEnd::OfADroppedLine;
        }
    }
    return kept_;
}

// A line's bytes wait in `held_` until the line ends or its start can no longer become a line
// that is dropped.
void StableLineFilter::Hold(const std::uint8_t* bytes, std::size_t count, bool complete) {
    held_.insert(held_.end(), bytes, bytes + count);
    const std::string_view line(reinterpret_cast<const char*>(held_.data()), held_.size());
    if (complete) {
        const Stability s = ClassifyReading(line);
        lineTyped_ = s != Stability::Unstable && s != Stability::Overload;
        if (lineTyped_) TypeHeld();
        held_.clear();
    } else if (held_.size() > kLongestHeldLine || !MayBecomeUnstableLine(line)) {
        TypeHeld();
        held_.clear();
        keepingLine_ = true;
    }
}

void StableLineFilter::TypeHeld() {
    kept_.insert(kept_.end(), held_.begin(), held_.end());
}

std::vector<std::uint8_t> StableLineFilter::TakeHeld() {
    std::vector<std::uint8_t> held;
    held.swap(held_);
    held_.reserve(held.capacity());
    Reset();
    return held;
}

}  // namespace vantrel
