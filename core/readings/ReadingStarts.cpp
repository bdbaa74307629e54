// The beginnings of the printed lines that are not stable readings, one shape per layout.
#include "ReadingStarts.h"

namespace vantrel {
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

// Every line that ParseScaleReading reads as not stable starts with one of these; each shape
// ends where the layout has said enough, or with '$' where only the line end can tell.
constexpr std::string_view kUnstableStarts[] = {
    // A&D moving or overloaded, with or without an indicator address.
    "[0-9]?[0-9]?US,",
    "[0-9]?[0-9]?OL,",
    // MT-SICS dynamic, out of range, refused; the error answers.
    "S[ ][ ]*[DI+-]",
    "E[STL]",
    // Sartorius without a unit (moving), with or without its identifier; Low, High, Err.
    "[+- ][ 0-9.]*$",
    "[A-Za-z][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][+- ][ 0-9.]*$",
    "[ ]*Low",
    "[ ]*High",
    "[ ]*Err",
    "[A-Za-z][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][ ]*Low",
    "[A-Za-z][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][ ]*High",
    "[A-Za-z][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][A-Za-z# ][ ]*Err",
    // Ohaus moving: a label perhaps, the value, the unit, then '?'.
    "[ ]*[A-Za-z:]*[ ]*-?[ ]*[0-9.][0-9.]*[ ][ ]*[A-Za-z%#][A-Za-z%#]*[ ]*\\?",
    // A Toledo frame tells its status in its third byte, an SMA line in its first four.
    "\x02",
    "[ZOUEIT ][0-9][GTN][M ]",
};

}  // namespace

bool MayBecomeUnstableReading(std::string_view lineStart) {
    for (std::string_view shape : kUnstableStarts) {
        if (MayStartWith(lineStart, shape)) return true;
    }
    return false;
}

}  // namespace vantrel
