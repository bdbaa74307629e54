// Win32ProfileStore: reading opens the keys with create rights, so the first read leaves the
// empty keys behind; a missing value reads as the caller's default.
#include "Win32ProfileStore.h"

#include "Utf8.h"
#include "Win32Api.h"

namespace vantrel::win32 {

// Keeps integer and text settings as registry values, with one key per section below the user's
// Software key. Each read or write builds its path with KeyPath, opens the key, does its work and
// closes the key again, so no handle is held between calls. Reads turn a failure or a value of the
// wrong type into the caller's default, while writes report failure as false. The text read is the
// one call that opens without creating, so it leaves no empty key behind.
Win32ProfileStore::Win32ProfileStore(std::wstring company, std::wstring application)
    : company_(std::move(company)), application_(std::move(application)) {}

// The path is relative to HKEY_CURRENT_USER: company C, application A and section S give
// Software\C\A\S. A backslash inside the section would open a deeper key.
std::wstring Win32ProfileStore::KeyPath(const std::string& section) const {
    return L"Software\\" + company_ + L"\\" + application_ + L"\\" + Widen(section);
}

std::int32_t Win32ProfileStore::GetProfileInt(const std::string& section, const std::string& entry,
                                              std::int32_t defaultValue) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return defaultValue;
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG status = RegQueryValueExW(key, Widen(entry).c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The size is checked as well as the type, because a value can be labelled REG_DWORD and still
    // hold fewer than four bytes.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return defaultValue;
    // Undoes the cast in WriteProfileInt: a stored 0xFFFFFFFF comes back as -1.
    return static_cast<std::int32_t>(value);
}

bool Win32ProfileStore::WriteProfileInt(const std::string& section, const std::string& entry,
                                        std::int32_t value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const DWORD stored = static_cast<DWORD>(value);  // negatives as their two's complement
    const LONG status = RegSetValueExW(key, Widen(entry).c_str(), 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&stored), sizeof stored);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::string Win32ProfileStore::GetProfileText(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return defaultValue;
    }
    const std::wstring name = Widen(entry);
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the query returns only the type and the size in bytes, which decide whether
    // the text is read at all.
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    // Texts of the settings are short; anything longer is not one of ours.
    std::wstring text;
    if (status == ERROR_SUCCESS && type == REG_SZ && size <= 4096) {
        // One unit more than the value needs, so an odd byte count or a missing terminator still
        // fits.
        text.resize(size / sizeof(wchar_t) + 1);
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(text.data()), &size);
    } else {
        // Sends a wrong type, an oversized text and a failed query down the same path to the
        // default.
        status = ERROR_INVALID_DATA;
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return defaultValue;
    // Cuts to the bytes really read; the stored terminator then goes too. "ab" takes 6 bytes, so 3
    // units remain here and 2 after the loop.
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return Narrow(text);
}

bool Win32ProfileStore::WriteProfileText(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring text = Widen(value);
    // The size is in bytes and counts the terminator, as REG_SZ expects: "ab" is written as (2 +
    // 1) * 2 = 6 bytes.
    const LONG status = RegSetValueExW(key, Widen(entry).c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

}  // namespace vantrel::win32
