// The system's own text for a Win32 error code, in UTF-8 and without its trailing line break.
#include "SystemErrorText.h"

#include "Utf8.h"
#include "Win32Api.h"

namespace vantrel {

std::string SystemErrorText(std::uint32_t errorCode) {
    if (errorCode == 0) return {};
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, errorCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0 || text == nullptr) return {};
    std::wstring wide(text, n);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) {
        wide.pop_back();
    }
    return Narrow(wide);
}

}  // namespace vantrel
