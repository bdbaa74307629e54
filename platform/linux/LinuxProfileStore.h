// The per-user profile on Linux: an INI file of numbers and one-line texts, rewritten whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Profile.h"

namespace vantrel {

// Lines are "[section name]" headers and "Entry=value" pairs; the section name is everything
// between the first '[' and the last ']' of its line, so "[[SET]]" is the section "[SET]".
// Entry names match without regard to ASCII case, as the Windows profile does; a value is what
// follows the first '=' up to the line end, without the blanks around it, and a value in double
// quotes is what stands inside them. Blank lines and lines starting with ';' or '#' are kept as
// they are.
class LinuxProfileStore : public ProfileStore {
  public:
    explicit LinuxProfileStore(std::filesystem::path file) : file_(std::move(file)) {}

    // $XDG_CONFIG_HOME/MarloVantrel/<executable base name>.ini (default ~/.config).
    static std::filesystem::path DefaultPath(const std::string& executableBaseName);

    std::int32_t GetProfileInt(const std::string& section, const std::string& entry,
                               std::int32_t defaultValue) override;
    // Writes a temporary file beside the profile and renames it over the old one, so a reader
    // or a crash never meets half a file. A profile that exists but cannot be read is left as
    // it is, and the write fails.
    bool WriteProfileInt(const std::string& section, const std::string& entry,
                         std::int32_t value) override;
    // The text after '=' without the blanks around it or the quotes around that.
    std::string GetProfileText(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override;
    // A text with a blank at an end, or in quotes, is written in quotes, so it reads back as
    // it was. False for text with a line break in it.
    bool WriteProfileText(const std::string& section, const std::string& entry,
                          const std::string& value) override;

    const std::filesystem::path& file() const { return file_; }

  private:
    bool ReadValue(const std::string& section, const std::string& entry, std::string& value);
    bool WriteValue(const std::string& section, const std::string& entry, const std::string& value);

    std::filesystem::path file_;
};

// Optional sign and decimal digits, blanks around allowed, inside the signed 32-bit range.
bool ParseInt32(const std::string& text, std::int32_t& value);

}  // namespace vantrel
