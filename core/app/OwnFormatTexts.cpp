// The own format's texts for the settings window, from the core table.
#include "OwnFormatTexts.h"

#include "output/LogRow.h"

namespace vantrel {
namespace {

// FieldsTouch is answered by the return after the switch. None shares that way out but does not
// get here, since OwnFormatFaultText returns first.
TextId FaultId(OwnFormatFault fault) {
    switch (fault) {
        case OwnFormatFault::TooLong:
            return TextId::OwnFaultTooLong;
        case OwnFormatFault::Unclosed:
            return TextId::OwnFaultUnclosed;
        case OwnFormatFault::StrayClose:
            return TextId::OwnFaultStrayClose;
        case OwnFormatFault::UnknownField:
            return TextId::OwnFaultUnknownField;
        case OwnFormatFault::NoValue:
            return TextId::OwnFaultNoValue;
        case OwnFormatFault::Twice:
            return TextId::OwnFaultTwice;
        case OwnFormatFault::NoStatusWords:
            return TextId::OwnFaultNoStatusWords;
        case OwnFormatFault::NoMeaning:
            return TextId::OwnFaultNoMeaning;
        case OwnFormatFault::UnknownMeaning:
            return TextId::OwnFaultUnknownMeaning;
        case OwnFormatFault::FieldsTouch:
        case OwnFormatFault::None:
            break;
    }
    return TextId::OwnFaultFieldsTouch;
}

}  // namespace

std::string OwnFormatFaultText(const OwnFormatError& error, const TextOf& text) {
    if (error.fault == OwnFormatFault::None) return "";
    std::string said = text(FaultId(error.fault));
    // The piece of the pattern at fault follows the words, as "{weight}" does after an unknown
    // field; a fault without a piece is told by its words alone.
    if (!error.piece.empty()) said += " " + error.piece;
    return said;
}

// Family and status are given for every reading; number, unit and error are added only where the
// reading has them, so a reading without a value shows no made-up number.
std::string ReadsAsText(const std::optional<ScaleReading>& reading, const TextOf& text) {
    if (!reading) return text(TextId::OwnNoReading);
    std::string said =
        std::string(FamilyName(reading->family)) + ", " + StatusName(reading->status);
    if (reading->HasValue()) said += ", " + reading->Text();
    if (!reading->unit.empty()) said += " " + reading->unit;
    if (!reading->error.empty()) said += " (" + reading->error + ")";
    return said;
}

OwnFormatCheck CheckOwnFormat(const std::string& pattern, const TextOf& text) {
    OwnFormatError error;
    // The empty test comes first, so an empty pattern is never parsed and counts as fine, with the
    // same hint as one that reads. `error` is used only after Parse returned nothing.
    if (pattern.empty() || OwnFormat::Parse(pattern, error)) {
        return {true, text(TextId::OwnPatternHint)};
    }
    return {false, OwnFormatFaultText(error, text)};
}

// Goes through CheckOwnFormat, so the refusal at OK and the text under the field cannot disagree
// about a pattern.
std::string OwnFormatRefusal(const std::string& pattern, const TextOf& text) {
    const OwnFormatCheck check = CheckOwnFormat(pattern, text);
    if (check.reads) return "";
    return text(TextId::OwnPattern) + "\n" + pattern + "\n" + check.said;
}

std::vector<LineReadsAs> LinesReadUnder(const std::vector<std::string>& lines,
                                        const std::string& pattern, const TextOf& text) {
    // The result thus always has at least one row; this one has nothing in its second column.
    if (lines.empty()) return {{text(TextId::OwnNoLines), ""}};
    OwnFormatError error;
    // Parsed once for all the lines. An empty pattern and one at fault both end as no format, and
    // the fault itself is not told here: CheckOwnFormat does that.
    const std::optional<OwnFormat> own =
        pattern.empty() ? std::nullopt : OwnFormat::Parse(pattern, error);
    std::vector<LineReadsAs> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        // The parser gets the line as received; the escaped form is for display only. The pointer
        // is to the local `own`, which outlives the loop, and is null when there is no format to
        // try.
        rows.push_back({EscapedRawLine(line),
                        ReadsAsText(ParseScaleReading(line, own ? &*own : nullptr), text)});
    }
    return rows;
}

}  // namespace vantrel
