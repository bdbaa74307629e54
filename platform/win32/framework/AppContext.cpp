// The process-wide application context.
#include "AppContext.h"

namespace vantrel::win32 {

// Keeps the one context, built at the first call of App, and cuts a path to its base name.
AppContext& App() {
    static AppContext context;
    return context;
}

std::wstring BaseNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    // "a.b.exe" gives "a.b"; ".exe" stays whole.
    if (dot != std::wstring::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace vantrel::win32
