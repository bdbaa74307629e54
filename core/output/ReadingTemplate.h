// The reading template: fields and keys in braces, other text as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NumberForm.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// One piece of a template, or of what it renders to.
struct TemplatePart {
    // State is the {status} field (Xlib, which X11 code includes beside this, defines Status).
    enum class Kind { Text, Value, Unit, State, Date, Time, Raw, Tab, Enter };
    Kind kind = Kind::Text;
    std::string text;  // Kind::Text only
    friend bool operator==(const TemplatePart&, const TemplatePart&) = default;
};

// The local date and time a reading arrived, with the offset from UTC.
struct LocalTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int utcOffsetMinutes = 0;
    // "2026-12-16", "14:05:09", "2026-12-16T14:05:09+01:00".
    std::string Date() const;
    std::string Time() const;
    std::string Iso8601() const;
};

// What a template turns a reading into: text to type as characters, and keys.
struct TypedPiece {
    enum class Kind { Text, Tab, Enter };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, Kind::Text only
    friend bool operator==(const TypedPiece&, const TypedPiece&) = default;
};

class ReadingTemplate {
  public:
    static constexpr const char* kDefault = "{value}";

    // Why a template text does not read: `field` is the unknown name ("vlaue"), or empty for a
    // '{' that is never closed; `offset` is where its brace stands.
    struct Problem {
        std::string field;
        std::size_t offset = 0;
    };

    // The template of `text`, or the problem that stops it. "{{" stands for a '{' of the text.
    static std::optional<ReadingTemplate> Parse(std::string_view text, Problem* problem = nullptr);

    // The reading in the template's form; `rawLine` is the line as received.
    std::vector<TypedPiece> Render(const ScaleReading& reading, std::string_view rawLine,
                                   const NumberForm& form, const LocalTime& now) const;

    const std::vector<TemplatePart>& parts() const { return parts_; }

  private:
    std::vector<TemplatePart> parts_;
};

// The line's printable text: line ends, STX and other control bytes left out, bytes past ASCII
// left out too (they are no text a scale prints).
std::string PrintableLine(std::string_view rawLine);

// The pieces as one text, keys shown as "{tab}" and "{enter}": for the log's "typed" column.
std::string PiecesAsText(const std::vector<TypedPiece>& pieces);

}  // namespace vantrel
