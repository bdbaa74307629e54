// A static message table: a message (or registered message), command id and notification code
// mapped to a member function, looked up before the default processing.
#pragma once

#include <cstddef>

#include "Win32Api.h"

namespace vantrel::win32 {

// Matches any command id or notification code.
inline constexpr UINT kAnyId = 0xFFFFFFFF;

template <class T>
struct MessageEntry {
    UINT message;            // 0 when `registered` names the message
    const UINT* registered;  // a message id known only at run time ("TaskbarCreated")
    UINT id;                 // WM_COMMAND / WM_NOTIFY: control or command id
    UINT code;               // WM_COMMAND / WM_NOTIFY: notification code
    bool (T::*handler)(WPARAM, LPARAM, LRESULT&);  // false: go on to the default processing
};

template <class T, std::size_t N>
bool DispatchMessageTable(T* self, const MessageEntry<T> (&table)[N], UINT message, WPARAM wParam,
                          LPARAM lParam, LRESULT& result) {
    for (const MessageEntry<T>& e : table) {
        const UINT wanted = e.registered != nullptr ? *e.registered : e.message;
        if (wanted == 0 || wanted != message) continue;
        if (message == WM_COMMAND) {
            if (e.id != kAnyId && e.id != LOWORD(wParam)) continue;
            if (e.code != kAnyId && e.code != HIWORD(wParam)) continue;
        } else if (message == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (e.id != kAnyId && e.id != header->idFrom) continue;
            if (e.code != kAnyId && e.code != header->code) continue;
        }
        return (self->*e.handler)(wParam, lParam, result);
    }
    return false;
}

}  // namespace vantrel::win32
