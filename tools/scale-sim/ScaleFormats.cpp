// Printing a reading the way A&D, Mettler Toledo, Sartorius and Ohaus scales print it, and in a
// format no reader knows.
#include "ScaleFormats.h"

#include <cmath>
#include <cstdio>

namespace vantrel::scalesim {

namespace {

std::string Printf(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A&D: header, comma, sign and eight characters of digits with the point, two blanks, unit.
std::string AndD(const Reading& r) {
    const char* header = r.stable ? "ST," : "US,";
    std::string digits = Printf("%08.2f", std::fabs(r.weight));
    return std::string(header) + (r.weight < 0 ? "-" : "+") + digits + "  g\r\n";
}

// A&D gross-weight form in kg with a right-aligned value.
std::string AndDGross(const Reading& r) {
    const std::string header = std::string(r.stable ? "ST," : "US,") + (r.net ? "NT," : "GS,");
    return header + Printf("%8.1f", r.weight) + ",kg\r\n";
}

// MT-SICS reply to S/SI: "S S" stable, "S D" dynamic, value right-aligned in ten columns.
std::string Sics(const Reading& r) {
    return std::string(r.stable ? "S S " : "S D ") + Printf("%10.2f", r.weight) + " g\r\n";
}

// Sartorius SBI 16-character form: sign, value, unit; an unstable reading has no unit.
std::string Sbi(const Reading& r) {
    std::string value = Printf("%10.2f", std::fabs(r.weight));
    return std::string(r.weight < 0 ? "-" : "+") + value + (r.stable ? " g  " : "    ") + "\r\n";
}

// Ohaus: value right-aligned, unit, and '?' while the reading moves.
std::string Ohaus(const Reading& r) {
    return Printf("%10.1f", r.weight) + " g" + (r.stable ? "  " : " ?") + "\r\n";
}

// Toledo continuous output: STX, status words A, B and C, six weight and six tare digits
// without the point, CR and checksum.
std::string Toledo(const Reading& r) {
    const long weight = std::lround(std::fabs(r.weight) * 10);
    const long tare = std::lround(std::fabs(r.tare) * 10);
    const char statusA = 0x20 | 0x08 | 0x03;  // x1 increments, one decimal place
    char statusB = 0x20 | 0x10;               // kg
    if (r.net) statusB |= 0x01;
    if (r.weight < 0) statusB |= 0x02;
    if (!r.stable) statusB |= 0x08;
    const char statusC = 0x20;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06ld%06ld", weight % 1000000, tare % 1000000);
    std::string frame;
    frame += '\x02';
    frame += statusA;
    frame += statusB;
    frame += statusC;
    frame += digits;
    frame += '\r';
    frame += static_cast<char>(ToledoChecksum(frame));
    return frame;
}

// A printout no reader of the program knows, for the user's own format: a label, the value, the
// unit and ST or MO.
std::string Own(const Reading& r) {
    return "W: " + Printf("%.2f", r.weight) + " g " + (r.stable ? "ST" : "MO") + "\r\n";
}

}  // namespace

const std::vector<std::string>& FormatNames() {
    static const std::vector<std::string> names{"and",   "and-gs", "sics", "sbi",
                                                "ohaus", "toledo", "own"};
    return names;
}

unsigned char ToledoChecksum(const std::string& bytes) {
    unsigned sum = 0;
    for (unsigned char c : bytes) sum += c;
    return static_cast<unsigned char>((0x80 - (sum & 0x7F)) & 0x7F);
}

bool RequestReader::Known(const std::string& command, Command& known) const {
    const bool andD = format_ == "and" || format_ == "and-gs";
    const bool sics = format_ == "sics";
    const bool ohaus = format_ == "ohaus";
    if ((andD && command == "Q") || (sics && (command == "SI" || command == "S")) ||
        (ohaus && command == "IP")) {
        known = Command::Print;
    } else if ((andD || ohaus) ? command == "Z" : sics && (command == "Z" || command == "ZI")) {
        known = Command::Zero;
    } else if ((andD || ohaus) ? command == "T" : sics && (command == "T" || command == "TI")) {
        known = Command::Tare;
    } else {
        return false;
    }
    return true;
}

// Sartorius commands are ESC and a letter, with or without a line end after them.
void RequestReader::TakeSartorius(char c, std::vector<Command>& commands) {
    if (c == '\x1B') {
        pending_ = "\x1B";
    } else if (pending_ == "\x1B") {
        if (c == 'P') commands.push_back(Command::Print);
        pending_.clear();
    }
}

std::vector<Command> RequestReader::Take(const std::string& bytes) {
    std::vector<Command> commands;
    for (const char c : bytes) {
        if (format_ == "sbi") {
            TakeSartorius(c, commands);
        } else if (format_ == "toledo") {
            if (c == 'Z') commands.push_back(Command::Zero);
            if (c == 'T') commands.push_back(Command::Tare);
        } else if (c == '\n') {
            Command known = Command::Print;
            if (Known(pending_, known)) commands.push_back(known);
            pending_.clear();
        } else if (c != '\r' && pending_.size() < 64) {
            pending_ += c;
        }
    }
    return commands;
}

int RequestReader::Feed(const std::string& bytes) {
    int requests = 0;
    for (const Command command : Take(bytes)) requests += command == Command::Print ? 1 : 0;
    return requests;
}

std::string FormatReading(const std::string& format, const Reading& r) {
    if (format == "and") return AndD(r);
    if (format == "and-gs") return AndDGross(r);
    if (format == "sics") return Sics(r);
    if (format == "sbi") return Sbi(r);
    if (format == "ohaus") return Ohaus(r);
    if (format == "toledo") return Toledo(r);
    if (format == "own") return Own(r);
    return {};
}

}  // namespace vantrel::scalesim
