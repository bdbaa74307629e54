// Win32SettingsPlatform: one hot key for the main window, one value under the user's Run key named
// after the executable.
#include "Win32SettingsPlatform.h"

#include "AppContext.h"
#include "SystemErrorText.h"
#include "Utf8.h"
#include "Win32SettingsDialog.h"
#include "serial/CSerialException.h"

namespace vantrel::win32 {
namespace {

// Windows runs the values under this key when the user logs on. It lies in the user's own part of
// the registry, so writing it takes no administrator rights.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Keeps a held key from asking the scale over and over (Windows 7 and later).
constexpr UINT kModNoRepeat = 0x4000;

// Translates flag by flag, so the bits of HotKey need not match those of Windows. The no-repeat
// flag is left to Register, which may have to try without it.
UINT Modifiers(const HotKey& hotKey) {
    UINT modifiers = 0;
    if (hotKey.modifiers & HotKey::kAlt) modifiers |= MOD_ALT;
    if (hotKey.modifiers & HotKey::kControl) modifiers |= MOD_CONTROL;
    if (hotKey.modifiers & HotKey::kShift) modifiers |= MOD_SHIFT;
    if (hotKey.modifiers & HotKey::kSuper) modifiers |= MOD_WIN;
    return modifiers;
}

}  // namespace

// Blocks until the window is closed. Nothing comes back after Cancel, or when the window was
// already open, in which case that one is brought to the front.
std::optional<UserSettings> Win32SettingsPlatform::EditSettings(const UserSettings& current) {
    // The tray menu still works while the window is open: a second one would hand back stale
    // values over the first one's.
    if (open_ != nullptr) {
        SetForegroundWindow(open_);
        return std::nullopt;
    }
    Win32SettingsDialog dialog(window_, current, readings_.DesktopDecimalMark());
    // Clears open_ however the function is left, by an exception too. A handle left behind would
    // make every later call take the window for open and show nothing.
    struct Forget {
        HWND& open;
        ~Forget() { open = nullptr; }
    } forget{open_};
    // The handle exists only once DoModal has created the window, so the dialog reports it from
    // OnInitDialog. If creation fails, open_ stays null.
    dialog.onCreated = [this](HWND window) { open_ = window; };
    // The return value is not needed: result() holds settings only after an OK whose values were
    // accepted.
    dialog.DoModal();
    return dialog.result();
}

HotKeyStatus Win32SettingsPlatform::Register(int id, const HotKey& hotKey) {
    const UINT modifiers = Modifiers(hotKey);
    // The leading :: is needed, as the member of the same name hides the Windows function inside
    // this class.
    BOOL ok = ::RegisterHotKey(window_, id, modifiers | kModNoRepeat, hotKey.key);
    // Systems before Windows 7 refuse the no-repeat flag; a repeating key is better than none.
    if (!ok && GetLastError() == ERROR_INVALID_PARAMETER) {
        ok = ::RegisterHotKey(window_, id, modifiers, hotKey.key);
    }
    if (ok) return HotKeyStatus::Registered;
    // The error belongs to the last attempt made: the second one if the flag was refused,
    // otherwise the first.
    return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? HotKeyStatus::Taken
                                                             : HotKeyStatus::Unavailable;
}

HotKeyStatus Win32SettingsPlatform::RegisterHotKey(const HotKey& hotKey) {
    // The old key goes first, or choosing the same combination again would meet our own
    // registration. If the new one fails, no request key is registered at all.
    UnregisterHotKey();
    const HotKeyStatus status = Register(kAskHotKeyId, hotKey);
    registered_ = status == HotKeyStatus::Registered;
    return status;
}

void Win32SettingsPlatform::UnregisterHotKey() {
    // Makes repeated calls harmless: only a key that Register really obtained is given back.
    if (!registered_) return;
    ::UnregisterHotKey(window_, kAskHotKeyId);
    registered_ = false;
}

int CommandHotKeyId(ScaleCommand command) {
    // Every command other than Zero gets tare's id, so a further command would need a case of its
    // own here.
    return command == ScaleCommand::Zero ? kZeroHotKeyId : kTareHotKeyId;
}

HotKeyStatus Win32SettingsPlatform::RegisterCommandHotKey(ScaleCommand command,
                                                          const HotKey& hotKey) {
    // Same order as in RegisterHotKey, but kept per command: changing zero's key does not touch
    // tare's.
    UnregisterCommandHotKey(command);
    const HotKeyStatus status = Register(CommandHotKeyId(command), hotKey);
    commandKeys_[command] = status == HotKeyStatus::Registered;
    return status;
}

void Win32SettingsPlatform::UnregisterCommandHotKey(ScaleCommand command) {
    // A command not seen before gets a false entry from the map's [] and so returns here.
    if (!commandKeys_[command]) return;
    ::UnregisterHotKey(window_, CommandHotKeyId(command));
    commandKeys_[command] = false;
}

std::wstring Win32SettingsPlatform::RunCommand() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // GetModuleFileNameW returns the full buffer size when the path was cut, so at most 259
    // characters count as whole. Callers must treat the empty result as "no command".
    if (length == 0 || length >= MAX_PATH) return {};
    return L"\"" + std::wstring(path, length) + L"\"";
}

bool Win32SettingsPlatform::SetStartWithSession(bool on, std::string& error) {
    HKEY key = nullptr;
    // Opens the key or creates it if missing. KEY_SET_VALUE covers both writing and deleting a
    // value.
    LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        error = "HKEY_CURRENT_USER\\" + Narrow(kRunKey) + ": " +
                SystemErrorText(static_cast<std::uint32_t>(status));
        return false;
    }
    const std::wstring& name = App().name;
    if (on) {
        const std::wstring command = RunCommand();
        // An empty command means the path could not be had whole, and nothing is written. The size
        // is in bytes and includes the terminating zero: C:\a.exe with its quotes is 10
        // characters, so (10 + 1) * 2 = 22 bytes.
        status = command.empty()
                     ? static_cast<LONG>(ERROR_FILENAME_EXCED_RANGE)
                     : RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(command.c_str()),
                                      static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
        status = RegDeleteValueW(key, name.c_str());
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;  // nothing to remove
    }
    // Closed before the status is judged, so success and failure both release it.
    RegCloseKey(key);
    if (status == ERROR_SUCCESS) return true;
    error = "HKEY_CURRENT_USER\\" + Narrow(kRunKey) + "\\" + Narrow(name) + ": " +
            SystemErrorText(static_cast<std::uint32_t>(status));
    return false;
}

bool Win32SettingsPlatform::ForgetStartWithSession(std::string& error) {
    HKEY key = nullptr;
    LONG status =
        RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
    // Without the Run key there is no entry to remove, which counts as success. The key is opened
    // rather than created, so nothing new is left behind.
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) {
        error = "HKEY_CURRENT_USER\\" + Narrow(kRunKey) + ": " +
                SystemErrorText(static_cast<std::uint32_t>(status));
        return false;
    }
    const std::wstring& name = App().name;
    wchar_t value[MAX_PATH + 3] = {};
    DWORD type = 0;
    // RunCommand gives at most 259 characters and two quotes; with the terminating zero that is
    // 262, or 524 bytes, exactly the size offered here. The array has one more character, already
    // zero, so the comparison below always finds an end.
    DWORD size = sizeof value - sizeof(wchar_t);  // room for the end the value may lack
    status =
        RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    // Paths on Windows do not tell case apart; another copy's value, or a longer one, stays.
    const std::wstring own = RunCommand();
    // An empty command of our own is ruled out first, or it would match an empty value.
    if (status == ERROR_SUCCESS && type == REG_SZ && !own.empty() &&
        lstrcmpiW(value, own.c_str()) == 0) {
        status = RegDeleteValueW(key, name.c_str());
    } else if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ||
               status == ERROR_MORE_DATA) {
        // The value is absent, not ours or too long to be ours: it is left in place and the call
        // succeeds. Other errors keep their status and are reported below.
        status = ERROR_SUCCESS;
    }
    RegCloseKey(key);
    if (status == ERROR_SUCCESS) return true;
    error = "HKEY_CURRENT_USER\\" + Narrow(kRunKey) + "\\" + Narrow(name) + ": " +
            SystemErrorText(static_cast<std::uint32_t>(status));
    return false;
}

bool Win32SettingsPlatform::OpenFolder(const std::string& folder, std::string& error) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window_, L"open", Widen(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a number dressed as a handle; values above 32 mean success.
    if (result > 32) return true;
    error = folder + ": " + SystemErrorText(GetLastError());
    return false;
}

void Win32SettingsPlatform::ShowSettingsMessage(const std::string& text) {
    MessageBoxW(window_, Widen(text).c_str(), App().name.c_str(), MB_OK | MB_ICONWARNING);
}

// Reads the same string table as the dialog, but hands the text on as a narrow string, the form
// the platform interface uses.
std::string Win32SettingsPlatform::SettingsText(TextId id) {
    return Narrow(App().resources.String(static_cast<UINT>(id)));
}

}  // namespace vantrel::win32
