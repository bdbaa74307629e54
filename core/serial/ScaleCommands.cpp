// The zero, tare and print commands of each family, with the line ends its manuals give.
#include "ScaleCommands.h"

#include "ScaleRequest.h"

namespace vantrel {
namespace {

struct CommandRow {
    std::string zero;
    std::string tare;
    std::string print;
};

// Empty texts: the family has no such command.
CommandRow RowOf(ReadingFamily family) {
    switch (family) {
        case ReadingFamily::AandD:
            return {"Z\r\n", "T\r\n", PresetRequest(RequestPreset::AandD)};
        case ReadingFamily::MtSics:
            return {"ZI\r\n", "TI\r\n", PresetRequest(RequestPreset::MtSics)};
        case ReadingFamily::Ohaus:
            return {"Z\r\n", "T\r\n", PresetRequest(RequestPreset::Ohaus)};
        case ReadingFamily::Toledo:
        case ReadingFamily::ToledoPos:
            return {"Z", "T", "W"};
        case ReadingFamily::Sma:
            return {"\nZ\r", "\nT\r", "\nW\r"};
        case ReadingFamily::Sartorius16:
        case ReadingFamily::Sartorius22:
        case ReadingFamily::Rinstrum:
        case ReadingFamily::Nci:
        case ReadingFamily::Generic:
        case ReadingFamily::Own:
        // A HID scale zeroes through an output report, not through bytes on a line.
        case ReadingFamily::Hid:
            break;
    }
    return {};
}

}  // namespace

std::string ScaleCommands::Bytes(ScaleCommand command) const {
    const CommandRow row = RowOf(family_);
    switch (command) {
        case ScaleCommand::Zero:
            return row.zero;
        case ScaleCommand::Tare:
            return row.tare;
        case ScaleCommand::Print:
            return row.print;
    }
    return {};
}

}  // namespace vantrel
