// Resources: looked up in the chosen language explicitly, so that the choice does not depend on
// how the platform ranks thread, user and system languages.
#include "Resources.h"

#include <cstring>

#include "Utf8.h"

namespace vantrel::win32 {
namespace {
constexpr WORD kDialogInitType = 240;
constexpr WORD kComboAddString = 0x0403;  // CB_ADDSTRING as the list data records it
}  // namespace

const void* Resources::Find(LPCWSTR type, LPCWSTR name, DWORD* size) const {
    HRSRC found = FindResourceExW(module_, type, name, language_);
    if (found == nullptr) {
        found = FindResourceExW(module_, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    }
    if (found == nullptr) found = FindResourceW(module_, name, type);
    if (found == nullptr) return nullptr;
    const HGLOBAL loaded = LoadResource(module_, found);
    if (loaded == nullptr) return nullptr;
    if (size != nullptr) *size = SizeofResource(module_, found);
    return LockResource(loaded);
}

std::wstring Resources::String(UINT id) const {
    // Strings live in blocks of 16, each a length-prefixed run of UTF-16 units.
    DWORD size = 0;
    const auto* block =
        static_cast<const WCHAR*>(Find(RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), &size));
    if (block == nullptr) return {};
    const WCHAR* end = block + size / sizeof(WCHAR);
    const WCHAR* at = block;
    for (UINT i = 0; i < id % 16; ++i) {
        if (at >= end) return {};
        at += 1 + *at;
    }
    if (at >= end) return {};
    const std::size_t length = *at;
    if (at + 1 + length > end) return {};
    return std::wstring(at + 1, length);
}

const DLGTEMPLATE* Resources::Dialog(UINT id) const {
    return static_cast<const DLGTEMPLATE*>(Find(RT_DIALOG, MAKEINTRESOURCEW(id), nullptr));
}

HMENU Resources::Menu(UINT id) const {
    const void* menuTemplate = Find(RT_MENU, MAKEINTRESOURCEW(id), nullptr);
    return menuTemplate != nullptr ? LoadMenuIndirectW(menuTemplate) : nullptr;
}

std::vector<std::pair<UINT, std::wstring>> Resources::DialogInitData(UINT dialogId) const {
    std::vector<std::pair<UINT, std::wstring>> entries;
    DWORD size = 0;
    const auto* data = static_cast<const BYTE*>(
        Find(MAKEINTRESOURCEW(kDialogInitType), MAKEINTRESOURCEW(dialogId), &size));
    if (data == nullptr) return entries;
    // Records of: control id (16 bits), message (16 bits), length (32 bits), the text's bytes.
    std::size_t at = 0;
    while (at + 2 <= size) {
        WORD control = 0;
        std::memcpy(&control, data + at, 2);
        if (control == 0 || at + 8 > size) break;
        WORD message = 0;
        DWORD length = 0;
        std::memcpy(&message, data + at + 2, 2);
        std::memcpy(&length, data + at + 4, 4);
        at += 8;
        if (at + length > size) break;
        if (message == kComboAddString) {
            std::string text(reinterpret_cast<const char*>(data + at), length);
            text.resize(std::strlen(text.c_str()));
            entries.emplace_back(control, Widen(text));
        }
        at += length;
    }
    return entries;
}

}  // namespace vantrel::win32
