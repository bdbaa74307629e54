// Parsing of vantrel-monitor's options; numbers must be whole and in range.
#include "MonitorOptions.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "KeySinkChoice.h"
#include "app/OwnFormatTexts.h"

namespace vantrel::monitor {
namespace {

// Turns the command line into a MonitorOptions or throws std::invalid_argument with a message for
// the user. ParseMonitorOptions goes through the arguments once, left to right, and leaves values
// with a syntax of their own to the small parsers. Only after that does it check which options go
// together, so their order on the command line does not matter. The modes started by main rely on
// these checks.
template <typename Number>
Number ParseNumber(const std::string& option, const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The second test refuses trailing characters: "96x" stops at the x, short of the end. Empty
    // text, a leading blank or plus sign and a value too large for Number come back as an error,
    // and a minus sign does so for unsigned types.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument(option + " wants a number, not \"" + text + "\"");
    }
    return value;
}

// The words are other names for the numbers, so "weight" and "1" give the same mode; other text
// has to be a number.
std::int32_t ParseMode(const std::string& text) {
    if (text == "normal") return 0;
    if (text == "weight") return 1;
    if (text == "number") return 2;
    return ParseNumber<std::int32_t>("--mode", text);
}

// "1,5,33": port numbers 1 to 99.
std::vector<int> ParsePortList(const std::string& text) {
    std::vector<int> ports;
    std::size_t at = 0;
    // "<=" rather than "<" lets the loop run once more after a trailing comma: "1,5," then yields
    // an empty piece, which ParseNumber refuses. An empty list is refused the same way, so the
    // result holds at least one port.
    while (at <= text.size()) {
        // After the last comma find gives npos, which min cuts to the end of the text. For
        // "1,5,33" the pieces end at 1, 3 and 6.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const int port = ParseNumber<int>("--ports", text.substr(at, comma - at));
        if (port < 1 || port > 99) throw std::invalid_argument("--ports wants numbers 1 to 99");
        ports.push_back(port);
        // Steps over the comma; after the last piece this is size + 1, which ends the loop.
        at = comma + 1;
    }
    return ports;
}

// Gets only texts that do not start with "hid:"; ParseMonitorOptions takes those out first.
NetAddress ParseConnect(const std::string& text) {
    const auto address = ParseNetAddress(text);
    if (!address) {
        throw std::invalid_argument(
            "--connect wants tcp://HOST:PORT or rfc2217://HOST:PORT, not \"" + text + "\"");
    }
    return *address;
}

// The words must match exactly; "RTSCTS" is refused.
FlowControl ParseFlow(const std::string& text) {
    if (text == "none") return FlowControl::NoFlow;
    if (text == "rtscts") return FlowControl::RtsCts;
    if (text == "xonxoff") return FlowControl::XonXoff;
    throw std::invalid_argument("--flow wants none, rtscts or xonxoff, not \"" + text + "\"");
}

}  // namespace

// Printed whole by main: on stdout for --help, on stderr below the message when parsing fails. An
// option added to ParseMonitorOptions needs its text here, as the two are not linked.
const char* const kMonitorUsage =
    "Usage: vantrel-monitor [--mode M] FILE...\n"
    "       vantrel-monitor [--mode M] --port N [--baud B] [--line F] [--flow W] [--dtr-rts]\n"
    "                       [--type [--sink S] [--verbose]]\n"
    "       vantrel-monitor [--mode M] --connect URL [--baud B] [--line F] [--flow W]\n"
    "                       [--dtr-rts] [--type [--sink S] [--verbose]]\n"
    "                       [--own-format PATTERN]\n"
    "       vantrel-monitor --find [--ports N,N,...] [--connect URL]\n"
    "       vantrel-monitor [--mode M] --connect hid:DEVICE\n"
    "\n"
    "Shows what Vantrel would type of a scale's output.\n"
    "\n"
    "  --mode M    receive mode: 0 or normal (every byte), 1 or weight (from the first sign,\n"
    "              blank, digit or point of a chunk on), 2 or number (the first number and\n"
    "              the line ends); default 0\n"
    "  FILE...     hand each file to the translator as one chunk, in order, and print each\n"
    "              key event on a line of its own: +XX press, -XX release, XX the virtual key\n"
    "  --port N    read serial port N (the link comN in ~/.config/MarloVantrel/ports/, else\n"
    "              /dev/ttyS, ttyUSB, ttyACM by number) and print one line per chunk: its size,\n"
    "              its bytes (control bytes as <13>), the text it types and the readings of\n"
    "              the lines that end in it (\"A&D stable gross 12.34 kg\"), separated by tabs;\n"
    "              stop with Ctrl+C\n"
    "  --connect URL  read a scale on the network as --port reads a port: tcp://HOST:PORT\n"
    "              for raw TCP (the line is set on the device server), rfc2217://HOST:PORT\n"
    "              for a device server with Telnet COM port control (--baud, --line, --flow\n"
    "              and --dtr-rts are sent to it). A lost connection is told on standard\n"
    "              error and tried again after 1 s, then 2 s, 4 s ... 30 s\n"
    "  --baud B    the line's baud rate; default 9600\n"
    "  --line F    data bits, parity (N, E, O, M, S) and stop bits, as 7E1; default 8N1.\n"
    "              Bytes received with a parity or framing error are kept; their count is\n"
    "              shown on standard error whenever it grows\n"
    "  --flow W    flow control: none, rtscts or xonxoff; default none\n"
    "  --dtr-rts   raise DTR and RTS while the port is open (a handshake scale waits for\n"
    "              them); without it they stay as the driver has them\n"
    "  --type      with --port or --connect: also type the text into the focused window\n"
    "  --sink S    with --type: how keys are typed: auto (by the session), x11 (XTest),\n"
    "              wlroots (virtual keyboard of sway and other wlroots desktops), portal\n"
    "              (the desktop's RemoteDesktop portal: GNOME, KDE Plasma); default auto\n"
    "  --verbose   with --type: name the way keys are typed before reading\n"
    "  --own-format PATTERN\n"
    "              read lines by the user's own format first, as the settings' own format\n"
    "              does: {value} {unit} {status:ST=stable,US=moving} {skip}\n"
    "  --find      find the scale: every port listed (or those of --ports) is listened to\n"
    "              and, where silent, asked with the four requests (A&D Q, MT-SICS SI,\n"
    "              Sartorius ESC P, Ohaus IP) at each rate and at 8N1, 7E1 and 7O1; nothing\n"
    "              else is written. One line per try; the last line is \"found: COM5 2400 7E1\n"
    "              A&D\" (exit status 0) or \"found: nothing\" (exit status 1)\n"
    "  --ports L   with --find: only these port numbers, as 1,5,33\n"
    "  --find --connect URL\n"
    "              search the scale at that one address first, and no other address: over\n"
    "              tcp:// a listen and the requests, at the line the device server sets;\n"
    "              over rfc2217:// every rate and framing, sent to the device server. The\n"
    "              last line is \"found: rfc2217://HOST:PORT 2400 7E1 A&D\" or\n"
    "              \"found: tcp://HOST:PORT A&D\". With --ports the ports are searched too,\n"
    "              without it none. With hid:DEVICE the HID scale is named at once:\n"
    "              \"found: hid:DEVICE HID\"\n"
    "  --connect hid:DEVICE\n"
    "              read the USB HID scale DEVICE, a path as /dev/hidraw3 or a vendor:product\n"
    "              as 0922:8009, and print one line per report: its size, its bytes in hex,\n"
    "              the reading (\"HID stable 2.5 oz\", or \"ignored\") and the text typed of\n"
    "              it; a reading is typed once when the weight settles on a new value after\n"
    "              motion or after the scale was emptied, never a zero, never the first report\n"
    "              after opening; stop with Ctrl+C\n"
    "  --help      show this text\n";

// Each argument is either an option, which may take the next argument as its value, or a file.
// When an option with a value is repeated the last one wins, while files add up in the order
// given.
MonitorOptions ParseMonitorOptions(int argc, char** argv) {
    MonitorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option or a file. The
        // next argument is taken whatever it looks like, even when it starts with "--".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " wants a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Only noted here; the loop goes on, so a wrong argument after --help is still an
            // error.
            options.help = true;
        } else if (arg == "--mode") {
            options.mode = ParseMode(value());
        } else if (arg == "--port") {
            options.port = ParseNumber<int>(arg, value());
        } else if (arg == "--connect") {
            const std::string target = value();
            // The two forms fill different fields, so an address and a HID device can both be set.
            // With --find that is allowed; otherwise the check on hidDevice below refuses it.
            if (target.starts_with("hid:")) {
                // 4 is the length of "hid:". An empty device must not get through, because an
                // empty hidDevice means that no HID scale was asked for.
                if (target.size() == 4) {
                    throw std::invalid_argument("--connect wants hid:DEVICE, not \"" + target +
                                                "\"");
                }
                options.hidDevice = target.substr(4);
            } else {
                options.connect = ParseConnect(target);
            }
        } else if (arg == "--baud") {
            options.baud = ParseNumber<std::uint32_t>(arg, value());
        } else if (arg == "--line") {
            const std::string text = value();
            if (!LineSettings::ParseFraming(text, options.line)) {
                throw std::invalid_argument(
                    "--line wants data bits, parity and stop bits, as "
                    "7E1, not \"" +
                    text + "\"");
            }
        } else if (arg == "--flow") {
            options.line.flow = ParseFlow(value());
        } else if (arg == "--dtr-rts") {
            options.line.raiseDtrRts = true;
        } else if (arg == "--find") {
            options.find = true;
        } else if (arg == "--ports") {
            options.findPorts = ParsePortList(value());
        } else if (arg == "--type") {
            options.type = true;
        } else if (arg == "--sink") {
            options.sink = value();
        } else if (arg == "--own-format") {
            options.ownFormat = value();
            OwnFormatError error;
            // Parsed here just to report a fault along with the other option errors; the pattern
            // is kept as text and main parses it again.
            if (!OwnFormat::Parse(options.ownFormat, error)) {
                throw std::invalid_argument("--own-format: " +
                                            OwnFormatFaultText(error, [](TextId id) {
                                                return std::string(Text(UiLanguage::English, id));
                                            }));
            }
        } else if (arg == "--verbose") {
            // Has to come after the known options, which start with "--" too.
            options.verbose = true;
        } else if (arg.starts_with("--")) {
            throw std::invalid_argument("unknown option " + arg);
        } else {
            // This also takes arguments with a single dash other than -h, so "-x" is a file name.
            options.files.push_back(arg);
        }
    }
    // Before the checks below, since --help alone names no source and would be refused there.
    if (options.help) return options;
    // Tested before the branch for --find, as the ports would otherwise be dropped without a word.
    if (!options.findPorts.empty() && !options.find) {
        throw std::invalid_argument("--ports needs --find");
    }
    if (options.find) {
        // --connect and --ports are missing from this test on purpose of the search: both name
        // places to look in. No source is needed either, as --find alone searches the discovered
        // ports.
        if (options.port || !options.files.empty() || options.type) {
            throw std::invalid_argument("--find goes without --port, --type and files");
        }
        return options;
    }
    // A HID device is a source of its own and returns here, so the count below does not include
    // it.
    if (!options.hidDevice.empty()) {
        if (options.port || options.connect || !options.files.empty() || options.type) {
            throw std::invalid_argument("--connect hid: goes without --port, --type and files");
        }
        return options;
    }
    // All files together count as one source: "--port 5 a.bin b.bin" gives 2 and is refused,
    // "a.bin b.bin" gives 1.
    const int sources =
        (options.port ? 1 : 0) + (options.connect ? 1 : 0) + (options.files.empty() ? 0 : 1);
    if (sources > 1) throw std::invalid_argument("give one of --port, --connect or files");
    if (sources == 0) {
        throw std::invalid_argument("give --port N, --connect URL or at least one file");
    }
    // Exactly one source is left at this point, so having files means there is neither a port nor
    // an address.
    if (options.type && !options.files.empty()) {
        throw std::invalid_argument("--type needs --port or --connect");
    }
    // Checked without --type as well, so a misspelt name is reported even when no keys would be
    // typed.
    if (!KeySinkRouteFromName(options.sink)) {
        throw std::invalid_argument("--sink wants auto, x11, wlroots or portal, not \"" +
                                    options.sink + "\"");
    }
    // ParseNumber already refuses negative rates for the unsigned type but reads "0" as a valid
    // number.
    if (options.baud == 0) throw std::invalid_argument("--baud must be above 0");
    return options;
}

}  // namespace vantrel::monitor
