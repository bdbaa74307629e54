// ProfileText: "\u{HEX}" for what a profile value cannot hold.
#include "ProfileText.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "keys/TextTyper.h"

namespace vantrel {
namespace {

// Turns UTF-8 text into printable ASCII and back. Writing goes code point by code point; reading
// asks EscapeAt at each position and copies the byte when no escape stands there. This prefix, the
// format in CodePointEscape and the opensEscape test spell the same sequence and must change
// together.
constexpr std::string_view kOpen = "\\u{";

std::string CodePointEscape(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "\\u{%X}", static_cast<unsigned>(c));
    return text;
}

// The code point of "\u{HEX}" at `at`, and its length; nothing when none stands there.
std::optional<char32_t> EscapeAt(const std::string& stored, std::size_t at, std::size_t& length) {
    if (stored.compare(at, kOpen.size(), kOpen) != 0) return std::nullopt;
    const std::size_t close = stored.find('}', at + kOpen.size());
    if (close == std::string::npos || close == at + kOpen.size() || close - at > kOpen.size() + 6)
        return std::nullopt;
    char32_t c = 0;
    for (std::size_t i = at + kOpen.size(); i < close; ++i) {
        const char h = stored[i];
        const int digit = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        c = c * 16 + static_cast<char32_t>(digit);
    }
    // Zero, surrogates and values past the Unicode range are no escape; the caller then keeps the
    // characters literally.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    length = close - at + 1;
    return c;
}

}  // namespace

std::string EscapeProfileText(const std::string& text) {
    const std::vector<char32_t> codePoints = DecodeUtf8(text);
    std::string stored;
    for (std::size_t k = 0; k < codePoints.size(); ++k) {
        const char32_t c = codePoints[k];
        const bool opensEscape = c == '\\' && k + 2 < codePoints.size() &&
                                 codePoints[k + 1] == 'u' && codePoints[k + 2] == '{';
        if (c >= 0x20 && c < 0x7F && !opensEscape) {
            stored += static_cast<char>(c);
        } else {
            stored += CodePointEscape(c);
        }
    }
    return stored;
}

std::optional<std::string> UnescapeProfileText(const std::string& stored) {
    std::string text;
    for (std::size_t i = 0; i < stored.size();) {
        const auto byte = static_cast<unsigned char>(stored[i]);
        if (byte < 0x20 || byte >= 0x7F) return std::nullopt;
        std::size_t length = 0;
        if (const std::optional<char32_t> c = EscapeAt(stored, i, length)) {
            AppendUtf8(text, *c);
            i += length;
            continue;
        }
        text += stored[i++];
    }
    return text;
}

}  // namespace vantrel
