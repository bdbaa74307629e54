// ReadingTemplate: reading the template text once, rendering it for every reading.
#include "ReadingTemplate.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vantrel {
namespace {

using Kind = TemplatePart::Kind;

// Names are matched exactly, case included, so "{Value}" is an unknown field. A new field needs
// its entry here, the array's size raised with it, and a case in Render.
constexpr std::array<std::pair<std::string_view, Kind>, 8> kFields{{
    {"value", Kind::Value},
    {"unit", Kind::Unit},
    {"status", Kind::State},
    {"date", Kind::Date},
    {"time", Kind::Time},
    {"raw", Kind::Raw},
    {"tab", Kind::Tab},
    {"enter", Kind::Enter},
}};

std::optional<Kind> FieldKind(std::string_view name) {
    for (const auto& [fieldName, kind] : kFields) {
        if (fieldName == name) return kind;
    }
    return std::nullopt;
}

// Adjoining text goes into one part: "a{{b" arrives here as "a", "{" and "b" and ends as the
// single part "a{b". Empty text adds no part, so two fields side by side have nothing between
// them.
void AppendText(std::vector<TemplatePart>& parts, std::string_view text) {
    if (text.empty()) return;
    if (parts.empty() || parts.back().kind != Kind::Text) parts.push_back({Kind::Text, {}});
    parts.back().text += text;
}

// Text joins the text piece before it, and empty text leaves no piece, so an empty unit adds
// nothing. Keys are never joined: two tabs in a row stay two pieces.
void AppendPiece(std::vector<TypedPiece>& pieces, TypedPiece::Kind kind, std::string_view text) {
    if (kind == TypedPiece::Kind::Text) {
        if (text.empty()) return;
        if (!pieces.empty() && pieces.back().kind == TypedPiece::Kind::Text) {
            pieces.back().text += text;
            return;
        }
    }
    pieces.push_back({kind, std::string(text)});
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string LocalTime::Date() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string LocalTime::Time() const {
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

std::string LocalTime::Iso8601() const {
    // The sign is taken apart from the digits, because -30 / 60 is 0 and would lose it. An offset
    // of -210 gives 210, then "-", "03" and "30": "-03:30".
    const int offset = std::abs(utcOffsetMinutes);
    return Date() + "T" + Time() + (utcOffsetMinutes < 0 ? "-" : "+") + TwoDigits(offset / 60) +
           ":" + TwoDigits(offset % 60);
}

std::optional<ReadingTemplate> ReadingTemplate::Parse(std::string_view text, Problem* problem) {
    ReadingTemplate result;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t brace = text.find('{', i);
        // With no brace left, `brace` is npos and substr cuts the count down to the rest of the
        // text, which is then the last part.
        AppendText(result.parts_, text.substr(i, brace - i));
        if (brace == std::string_view::npos) break;
        // Tested before the field search, which would otherwise take the second brace as part of a
        // name. In "{{value}" the text "{" is added and scanning goes on at "value}", so the whole
        // is plain text.
        if (brace + 1 < text.size() && text[brace + 1] == '{') {
            AppendText(result.parts_, "{");
            i = brace + 2;
            continue;
        }
        // The nearest '}' closes the field: "{a{tab}" has the unknown name "a{tab". A '}' outside
        // a field is ordinary text.
        const std::size_t close = text.find('}', brace);
        const std::string_view name = close == std::string_view::npos
                                          ? std::string_view()
                                          : text.substr(brace + 1, close - brace - 1);
        const std::optional<Kind> kind =
            close == std::string_view::npos ? std::nullopt : FieldKind(name);
        if (!kind) {
            if (problem != nullptr) *problem = {std::string(name), brace};
            return std::nullopt;
        }
        result.parts_.push_back({*kind, {}});
        i = close + 1;
    }
    return result;
}

// Neighbouring text results run together: "{value} {unit}{enter}" gives one text piece and then
// the key. Date and time fields share the one `now`, so they cannot fall on either side of
// midnight.
std::vector<TypedPiece> ReadingTemplate::Render(const ScaleReading& reading,
                                                std::string_view rawLine, const NumberForm& form,
                                                const LocalTime& now) const {
    std::vector<TypedPiece> pieces;
    const auto text = [&pieces](std::string_view t) {
        AppendPiece(pieces, TypedPiece::Kind::Text, t);
    };
    for (const TemplatePart& part : parts_) {
        switch (part.kind) {
            case Kind::Text:
                text(part.text);
                break;
            case Kind::Value:
                text(form.Format(reading));
                break;
            case Kind::Unit:
                text(reading.unit);
                break;
            case Kind::State:
                text(StatusName(reading.status));
                break;
            case Kind::Date:
                text(now.Date());
                break;
            case Kind::Time:
                text(now.Time());
                break;
            case Kind::Raw:
                text(PrintableLine(rawLine));
                break;
            case Kind::Tab:
                AppendPiece(pieces, TypedPiece::Kind::Tab, {});
                break;
            case Kind::Enter:
                AppendPiece(pieces, TypedPiece::Kind::Enter, {});
                break;
        }
    }
    return pieces;
}

std::string PrintableLine(std::string_view rawLine) {
    // An SMA line starts with its LF; a Toledo frame's checksum follows its CR.
    const std::size_t start = rawLine.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return {};
    // The view ends before the next CR or LF, so what follows, a Toledo checksum included, is
    // dropped; without a line end the npos count is cut to the rest.
    const std::string_view line =
        rawLine.substr(start, rawLine.find_first_of("\r\n", start) - start);
    std::string text;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) text += c;
    }
    // Blanks that pad a printout's end type nothing useful.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// One way only: text that itself holds "{tab}" looks the same as the key here.
std::string PiecesAsText(const std::vector<TypedPiece>& pieces) {
    std::string text;
    for (const TypedPiece& piece : pieces) {
        switch (piece.kind) {
            case TypedPiece::Kind::Text:
                text += piece.text;
                break;
            case TypedPiece::Kind::Tab:
                text += "{tab}";
                break;
            case TypedPiece::Kind::Enter:
                text += "{enter}";
                break;
        }
    }
    return text;
}

}  // namespace vantrel
