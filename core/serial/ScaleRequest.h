// The commands that ask a scale for one reading: presets per scale family and the user's own.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Stored values of the request choice; the order is the settings window's list order.
enum class RequestPreset : std::int32_t {
    AandD = 0,      // Q CR LF
    MtSics = 1,     // SI CR LF
    Sartorius = 2,  // ESC P CR LF
    Ohaus = 3,      // IP CR LF
    Own = 4,        // the user's text, with escapes
};
inline constexpr std::int32_t kRequestPresetCount = 5;

// The bytes a preset sends; empty for Own.
std::string PresetRequest(RequestPreset preset);

// The user's request text: printable ASCII, with "\r", "\n", "\xHH" (two hex digits, either
// case) and "\\" for the bytes that cannot be typed. False (and `bytes` untouched) for anything
// else: another escape, a cut-off one, a control or non-ASCII character, more than
// kMaxRequestBytes bytes, or no byte at all.
inline constexpr std::size_t kMaxRequestBytes = 32;
bool ParseRequestText(const std::string& text, std::string& bytes);

// The text that ParseRequestText reads back as `bytes`: "\r", "\n", "\\" and "\xHH" for the rest.
std::string RequestText(const std::string& bytes);

}  // namespace vantrel
