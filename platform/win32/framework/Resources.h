// The program's resources in one UI language: strings, dialog templates, menus, list data.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Win32Api.h"

namespace vantrel::win32 {

class Resources {
  public:
    Resources() = default;
    Resources(HINSTANCE module, LANGID language) : module_(module), language_(language) {}

    LANGID Language() const { return language_; }
    // Empty when the string does not exist.
    std::wstring String(UINT id) const;
    const DLGTEMPLATE* Dialog(UINT id) const;
    // A fresh menu; the caller destroys it. Null when it does not load.
    HMENU Menu(UINT id) const;
    // The initial entries of the dialog's lists: (control id, text), in order.
    std::vector<std::pair<UINT, std::wstring>> DialogInitData(UINT dialogId) const;

  private:
    // The resource in this language, else the one that exists once (neutral).
    const void* Find(LPCWSTR type, LPCWSTR name, DWORD* size) const;

    HINSTANCE module_ = nullptr;
    LANGID language_ = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
};

}  // namespace vantrel::win32
