// Request presets and the escape rules of the user's own request text.
#include "ScaleRequest.h"

namespace vantrel {
namespace {

// Supplies a request's bytes from a preset or from typed text with escapes, and turns bytes back
// into such text. ParseRequestText decodes into a local string and hands it over only once the
// whole text has passed. RequestText writes only escapes the parser accepts, so 1 to 32 bytes
// survive the round trip.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Printable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

}  // namespace

std::string PresetRequest(RequestPreset preset) {
    switch (preset) {
        case RequestPreset::AandD:
            return "Q\r\n";
        case RequestPreset::MtSics:
            return "SI\r\n";
        case RequestPreset::Sartorius:
            // P is no hex digit, so the escape ends at 1B and P stays a separate byte.
            return "\x1BP\r\n";
        case RequestPreset::Ohaus:
            return "IP\r\n";
        case RequestPreset::Own:
            break;
    }
    return {};
}

bool ParseRequestText(const std::string& text, std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!Printable(c)) return false;
        if (c != '\\') {
            out += c;
        } else if (i + 1 >= text.size()) {
            return false;
        } else if (text[i + 1] == 'r' || text[i + 1] == 'n' || text[i + 1] == '\\') {
            out += text[i + 1] == 'r' ? '\r' : text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else if (text[i + 1] == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            // "\x1B" gives 1 * 16 + 11 = 27; the skip of 3 plus the loop's own step passes all
            // four characters.
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            return false;
        }
        // Counts decoded bytes, not typed characters: 32 hex escapes, 128 characters long, still
        // pass.
        if (out.size() > kMaxRequestBytes) return false;
    }
    if (out.empty()) return false;
    bytes = out;
    return true;
}

std::string RequestText(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (Printable(c)) {
            text += c;
        } else {
            // Where char is signed, a byte from 0x80 up is negative and would index outside
            // digits.
            const auto byte = static_cast<unsigned char>(c);
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
    }
    return text;
}

}  // namespace vantrel
