// EnumerateSerialPorts: HKLM\...\Services\serenum\Enum lists instance paths; each device's key
// under HKLM\...\Enum holds its FriendlyName.
#include "Win32PortDiscovery.h"

#include <array>
#include <cwchar>

#include "Utf8.h"
#include "Win32Api.h"

namespace vantrel::win32 {
namespace {

constexpr const wchar_t* kEnumeratorKey = L"SYSTEM\\CurrentControlSet\\Services\\serenum\\Enum";
constexpr const wchar_t* kDeviceKeyPrefix = L"SYSTEM\\CurrentControlSet\\Enum\\";
constexpr std::size_t kBufferChars = 260;

// A string value read into the whole 520-byte buffer, whose real size is what the query is told:
// a long instance path still fits. The text ends at the first null or at the bytes returned.
bool QueryText(HKEY key, const wchar_t* name, std::wstring& text) {
    std::array<wchar_t, kBufferChars> buffer{};
    DWORD size = sizeof buffer;
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) != ERROR_SUCCESS) {
        return false;
    }
    const std::size_t units = size / sizeof(wchar_t);
    text.assign(buffer.data(), wcsnlen(buffer.data(), units));
    return true;
}

}  // namespace

std::vector<std::string> EnumerateSerialPorts() {
    std::vector<std::string> names;
    HKEY enumerator = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnumeratorKey, 0, KEY_QUERY_VALUE, &enumerator) !=
        ERROR_SUCCESS) {
        return names;
    }
    DWORD count = 0;
    DWORD size = sizeof count;
    if (RegQueryValueExW(enumerator, L"Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&count),
                         &size) != ERROR_SUCCESS) {
        RegCloseKey(enumerator);
        return names;
    }
    for (DWORD i = 0; i < count; ++i) {
        wchar_t valueName[16];
        std::swprintf(valueName, 16, L"%d", static_cast<int>(i));
        std::wstring instance;
        if (!QueryText(enumerator, valueName, instance)) break;
        HKEY device = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kDeviceKeyPrefix + instance).c_str(), 0,
                          KEY_QUERY_VALUE, &device) != ERROR_SUCCESS) {
            break;
        }
        std::wstring friendlyName;
        const bool read = QueryText(device, L"FriendlyName", friendlyName);
        RegCloseKey(device);
        if (!read) break;
        names.push_back(Narrow(friendlyName));
    }
    RegCloseKey(enumerator);
    return names;
}

}  // namespace vantrel::win32
