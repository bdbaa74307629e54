// The user's own pattern: read once into pieces, then each line in one forward pass.
#include "OwnFormat.h"

#include <algorithm>

#include "PrintoutScan.h"

namespace vantrel {
namespace {

// Compiles a user's pattern into a list of pieces and matches lines against it. Parse splits the
// pattern into literal text, blanks and brace fields, or reports a fault with the text that caused
// it. Read walks the pieces over a trimmed line with one cursor that ReadPiece moves forward, and
// accepts the line when the pieces use it up exactly. Nothing backtracks, so Parse has to refuse
// neighbours where the first would swallow the second.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Parse's check for touching fields and ReadPiece's unit loop both rely on this set; if they
// differed, Parse could accept patterns that no line matches.
bool IsUnitChar(char c) {
    return printout::IsLetter(c) || c == '%' || c == '#';
}

// Unsaid is not among the candidates, so a pattern cannot name it as a meaning.
std::optional<ReadingStatus> MeaningNamed(std::string_view name) {
    for (auto status : {ReadingStatus::Stable, ReadingStatus::Moving, ReadingStatus::Overload,
                        ReadingStatus::Underload, ReadingStatus::Error}) {
        if (printout::SameWord(name, StatusName(status))) return status;
    }
    return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<OwnFormat> OwnFormat::Parse(std::string_view pattern, OwnFormatError& error) {
    error = {};
    const auto fail = [&](OwnFormatFault fault, std::string_view piece) {
        error = {fault, std::string(piece)};
        return std::nullopt;
    };
    if (pattern.size() > kLongestOwnFormat) return fail(OwnFormatFault::TooLong, "");
    OwnFormat format;
    auto& pieces = format.pieces_;
    // Neighbouring characters gather in one piece, an unescaped brace included: "{{a" becomes the
    // single literal "{a".
    const auto literal = [&](char c) {
        if (pieces.empty() || pieces.back().kind != Kind::Literal)
            pieces.push_back({Kind::Literal, "", {}});
        pieces.back().literal += c;
    };
    // Indexed by the numeric value of Kind, so the array must grow with that enum.
    bool seen[6] = {};
    pattern = Trimmed(pattern);
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if (IsBlank(c)) {
            while (at < pattern.size() && IsBlank(pattern[at])) ++at;
            pieces.push_back({Kind::Blanks, "", {}});
            continue;
        }
        // Doubled braces are tested before fields: "{{value}}" is the literal text "{value}", not
        // a value field.
        if ((c == '{' || c == '}') && at + 1 < pattern.size() && pattern[at + 1] == c) {
            literal(c);
            at += 2;
            continue;
        }
        if (c == '}') return fail(OwnFormatFault::StrayClose, "}");
        if (c != '{') {
            literal(c);
            ++at;
            continue;
        }
        const std::size_t close = pattern.find('}', at);
        if (close == std::string_view::npos)
            return fail(OwnFormatFault::Unclosed, pattern.substr(at));
        const std::string_view field = pattern.substr(at, close + 1 - at);
        const std::string_view inner = field.substr(1, field.size() - 2);
        // Without a colon the name is all of `inner`. The plain fields also demand name == inner,
        // which makes "{value:2}" an unknown field.
        const std::string_view name = inner.substr(0, inner.find(':'));
        Piece piece{Kind::Literal, "", {}};
        if (name == "value" && name == inner) {
            piece.kind = Kind::Value;
        } else if (name == "unit" && name == inner) {
            piece.kind = Kind::Unit;
        } else if (name == "skip" && name == inner) {
            piece.kind = Kind::Skip;
        } else if (name == "status") {
            piece.kind = Kind::Status;
            const std::string_view list =
                name.size() < inner.size() ? inner.substr(name.size() + 1) : std::string_view();
            if (Trimmed(list).empty()) return fail(OwnFormatFault::NoStatusWords, field);
            // The bound is <= so that a trailing comma yields one last empty entry, which is
            // refused for having no '='; with < it would pass unnoticed.
            for (std::size_t from = 0; from <= list.size();) {
                std::size_t comma = list.find(',', from);
                if (comma == std::string_view::npos) comma = list.size();
                const std::string_view entry = list.substr(from, comma - from);
                const std::size_t equals = entry.find('=');
                if (equals == std::string_view::npos)
                    return fail(OwnFormatFault::NoMeaning, Trimmed(entry));
                const auto meaning = MeaningNamed(Trimmed(entry.substr(equals + 1)));
                if (!meaning)
                    return fail(OwnFormatFault::UnknownMeaning, Trimmed(entry.substr(equals + 1)));
                // The word may be empty, as in "=" followed by a meaning. It then matches at any
                // position and sorts last, so it serves as the fallback when no other word fits.
                piece.words.push_back({std::string(Trimmed(entry.substr(0, equals))), *meaning});
                from = comma + 1;
            }
            // ReadPiece takes the first word that fits, so longer ones must come first: with S
            // ahead of SD, a line holding "SD" would match S and leave "D" over. Equal lengths
            // keep the order of the pattern.
            std::stable_sort(piece.words.begin(), piece.words.end(),
                             [](const StatusWord& a, const StatusWord& b) {
                                 return a.word.size() > b.word.size();
                             });
        } else {
            return fail(OwnFormatFault::UnknownField, field);
        }
        // Skip stores nothing in the reading and may repeat; a second value, unit or status would
        // overwrite the first.
        if (piece.kind != Kind::Skip) {
            bool& once = seen[static_cast<int>(piece.kind)];
            if (once) return fail(OwnFormatFault::Twice, field);
            once = true;
        }
        pieces.push_back(std::move(piece));
        at = close + 1;
    }
    if (!seen[static_cast<int>(Kind::Value)]) return fail(OwnFormatFault::NoValue, "");
    // A unit is letters and a skip is anything but blanks: what comes glued after them would be
    // swallowed, and the line would never match.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const Piece& next = pieces[i + 1];
        const bool glued = next.kind != Kind::Blanks;
        // `words` is filled for status fields alone. One word starting with a unit character is
        // enough to refuse: after {unit}, "kgST" would be read as the unit "kgST" with no status
        // left.
        const bool wordOfLetters = std::any_of(
            next.words.begin(), next.words.end(),
            [](const StatusWord& w) { return !w.word.empty() && IsUnitChar(w.word.front()); });
        const bool afterUnit =
            pieces[i].kind == Kind::Unit &&
            (next.kind == Kind::Unit || next.kind == Kind::Skip || wordOfLetters ||
             (next.kind == Kind::Literal && IsUnitChar(next.literal.front())));
        if ((pieces[i].kind == Kind::Skip && glued) || afterUnit)
            return fail(OwnFormatFault::FieldsTouch, "");
    }
    return format;
}

std::optional<ScaleReading> OwnFormat::Read(std::string_view line) const {
    const std::string_view text = Trimmed(printout::WithoutLineEnds(line));
    if (text.empty() || text.size() > kLongestReadingLine) return std::nullopt;
    ScaleReading reading;
    reading.family = ReadingFamily::Own;
    // Stays Unsaid when the pattern has no status field.
    reading.status = ReadingStatus::Unsaid;
    std::size_t at = 0;
    for (const Piece& piece : pieces_) {
        if (!ReadPiece(piece, text, at, reading)) return std::nullopt;
    }
    // Leftover text means no match: the pattern "{value}" refuses "12.5 kg" because " kg" remains.
    if (at != text.size()) return std::nullopt;
    return reading;
}

// Takes one piece at `at` and moves the cursor past it. On false, the cursor and reading may be
// partly changed, so the caller has to drop both.
bool OwnFormat::ReadPiece(const Piece& piece, std::string_view line, std::size_t& at,
                          ScaleReading& reading) const {
    const auto rest = [&] { return line.substr(at); };
    switch (piece.kind) {
        case Kind::Literal:
            if (rest().substr(0, piece.literal.size()) != piece.literal) return false;
            at += piece.literal.size();
            return true;
        // Zero blanks match too, so "{value} {unit}" reads "12.5kg" as well as "12.5 kg".
        case Kind::Blanks:
            while (at < line.size() && IsBlank(line[at])) ++at;
            return true;
        case Kind::Skip: {
            const std::size_t from = at;
            while (at < line.size() && !IsBlank(line[at])) ++at;
            return at > from;
        }
        // A missing unit is no failure: the field then stays empty and the cursor does not move.
        case Kind::Unit: {
            const std::size_t from = at;
            while (at < line.size() && IsUnitChar(line[at])) ++at;
            reading.unit = std::string(line.substr(from, at - from));
            return true;
        }
        case Kind::Status:
            for (const StatusWord& word : piece.words) {
                if (rest().substr(0, word.word.size()) != word.word) continue;
                at += word.word.size();
                reading.status = word.status;
                return true;
            }
            return false;
        case Kind::Value:
            break;
    }
    // Blanks may stand between the sign and the digits, as in "-  0.5".
    if (at < line.size() && (line[at] == '+' || line[at] == '-'))
        reading.negative = line[at++] == '-';
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::string digits;
    bool point = false;
    // The first point or comma with a digit behind it is the decimal mark and is stored as '.'. A
    // second one ends the number: "1,234.5" gives "1.234" and leaves ".5" to the next piece. In
    // "12." the point is left over as well.
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (printout::IsDigit(c)) {
            digits += c;
        } else if ((c == '.' || c == ',') && !point && at + 1 < line.size() &&
                   printout::IsDigit(line[at + 1])) {
            point = true;
            digits += '.';
        } else {
            break;
        }
    }
    // Fails where no digit was found, as for "--.--", where the first dash is taken as a sign and
    // the second stops the loop.
    if (digits.find_first_of("0123456789") == std::string::npos) return false;
    reading.number = printout::NumberFromDigits(digits);
    return true;
}

}  // namespace vantrel
