// The profile in the registry: HKCU\Software\<company>\<application>\<section>, REG_DWORD values.
#pragma once

#include <string>

#include "app/Profile.h"

namespace vantrel::win32 {

// Stores profile entries in the registry of the current user behind the ProfileStore interface.
// Company and application are fixed at construction, and each call names its section and entry.
// The object keeps only these two names and no open key, so a value written by one call is read
// afresh by the next.
class Win32ProfileStore : public ProfileStore {
  public:
    Win32ProfileStore(std::wstring company, std::wstring application);

    std::int32_t GetProfileInt(const std::string& section, const std::string& entry,
                               std::int32_t defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry,
                         std::int32_t value) override;
    std::string GetProfileText(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override;
    bool WriteProfileText(const std::string& section, const std::string& entry,
                          const std::string& value) override;

  private:
    std::wstring KeyPath(const std::string& section) const;

    std::wstring company_;
    std::wstring application_;
};

}  // namespace vantrel::win32
