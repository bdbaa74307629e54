// The own format's texts for the settings window, from the core table.
#include "OwnFormatTexts.h"

namespace vantrel {
namespace {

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
    if (!error.piece.empty()) said += " " + error.piece;
    return said;
}

std::string ReadsAsText(const std::optional<ScaleReading>& reading, const TextOf& text) {
    if (!reading) return text(TextId::OwnNoReading);
    std::string said =
        std::string(FamilyName(reading->family)) + ", " + StatusName(reading->status);
    if (reading->HasValue()) said += ", " + reading->Text();
    if (!reading->unit.empty()) said += " " + reading->unit;
    if (!reading->error.empty()) said += " (" + reading->error + ")";
    return said;
}

}  // namespace vantrel
