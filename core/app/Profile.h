// The per-user store of the settings; the section, names and defaults of the first four.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Each platform keeps the values per user and per executable name (Win32: the registry, Linux: an
// INI file). Values are signed 32-bit and read back exactly as written, negatives included.
class ProfileStore {
  public:
    virtual ~ProfileStore() = default;

    // The stored value, or `defaultValue` when it or the store cannot be read.
    virtual std::int32_t GetProfileInt(const std::string& section, const std::string& entry,
                                       std::int32_t defaultValue) = 0;
    // False when the value could not be stored; the old value then stays.
    virtual bool WriteProfileInt(const std::string& section, const std::string& entry,
                                 std::int32_t value) = 0;
    // Text values hold printable ASCII only (callers escape the rest), so every store keeps them
    // on one line (not named ...String: Win32 headers take those names as macros). The stored
    // text, or `defaultValue` when it or the store cannot be read.
    virtual std::string GetProfileText(const std::string& section, const std::string& entry,
                                       const std::string& defaultValue) = 0;
    virtual bool WriteProfileText(const std::string& section, const std::string& entry,
                                  const std::string& value) = 0;
};

// The brackets are part of the section's name.
inline constexpr const char* kProfileSection = "[SET]";

inline constexpr const char* kLanguageEntry = "Language";
inline constexpr const char* kScaleComPortEntry = "ScaleComPort";
inline constexpr const char* kScaleComBaudEntry = "ScaleComBaud";
inline constexpr const char* kRDataModeEntry = "RDataMode";

// -1 names no language, so a first start keeps the language the system chose.
inline constexpr std::int32_t kLanguageDefault = -1;
inline constexpr std::int32_t kScaleComPortDefault = 0;
// Index 3 of the baud list is "9600".
inline constexpr std::int32_t kScaleComBaudDefault = 3;
inline constexpr std::int32_t kRDataModeDefault = 0;

}  // namespace vantrel
