// The main window on Win32: the controls, the window calls and the message table; every decision
// is the core's CVantrelDlg.
#include "Win32MainWindowView.h"

#include "AppContext.h"
#include "CAboutDlg.h"
#include "Utf8.h"
#include "Win32Api.h"
#include "Win32FindScaleDialog.h"
#include "Win32HidDiscovery.h"
#include "Win32HidScaleDevice.h"
#include "Win32PortDiscovery.h"
#include "hid/HidDeviceName.h"
#include "resource.h"

namespace vantrel::win32 {
namespace {

// The reader thread's reports reach the window through this posted message.
constexpr UINT kReaderErrorMessage = WM_APP + 1;
constexpr UINT kLogProblemMessage = WM_APP + 2;
constexpr UINT kNoticeMessage = WM_APP + 3;
// RDW_UPDATENOW paints before the call returns, and RDW_FRAME with RDW_ALLCHILDREN takes in the
// caption, the borders and the controls.
constexpr UINT kRedrawAll =
    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

RECT ToRECT(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
Rect FromRECT(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The invisible popup that the main window hangs under while it is in the tray; created on first
// need and kept until the process ends.
class HiddenParentWnd {
  public:
    // The window may already be gone when this static object is destroyed, so the handle is tested
    // first.
    ~HiddenParentWnd() {
        if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    }
    // A handle whose window has been destroyed counts as none, so callers get a live window or
    // null.
    HWND Get() const { return window_ != nullptr && IsWindow(window_) ? window_ : nullptr; }
    HWND Create() {
        if (Get() != nullptr) return window_;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = App().instance;
        windowClass.lpszClassName = L"VantrelHiddenParent";
        // The result is not looked at: when the window has to be made a second time the class is
        // already registered, and CreateWindowExW finds it by name.
        RegisterClassExW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  App().instance, nullptr);
        return window_;
    }

  private:
    HWND window_ = nullptr;
};

HiddenParentWnd hiddenParentWnd;

// Removes first and adds second, so a bit named in both ends up set. An unchanged style is not
// written back.
void ModifyStyle(HWND window, LONG remove, LONG add) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const LONG changed = (style & ~remove) | add;
    if (changed != style) SetWindowLongW(window, GWL_STYLE, changed);
}

// EnumChildWindows also visits nested children, so the list holds the taskbar's descendants at
// every depth. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectTaskbarChild(HWND window, LPARAM lParam) {
    auto* taskbar = reinterpret_cast<TaskbarWindow*>(lParam);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 255);
    RECT r{};
    GetWindowRect(window, &r);
    taskbar->descendants.push_back({Narrow(name), FromRECT(r)});
    return TRUE;
}

}  // namespace

const MessageEntry<Win32MainWindowView> Win32MainWindowView::messageMap[25] = {
    {WM_SYSCOMMAND, nullptr, 0, 0, &Win32MainWindowView::OnSysCommand},
    {WM_PAINT, nullptr, 0, 0, &Win32MainWindowView::OnPaint},
    {WM_QUERYDRAGICON, nullptr, 0, 0, &Win32MainWindowView::OnQueryDragIcon},
    {WM_COMMAND, nullptr, IDC_OPEN_CLOSE, BN_CLICKED, &Win32MainWindowView::OnOpenClose},
    {WM_COMMAND, nullptr, IDC_PORT_LIST, CBN_DROPDOWN, &Win32MainWindowView::OnPortListDropDown},
    {WM_COMMAND, nullptr, ID_TRAY_MINIMIZE, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_RECOVERY, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_EXIT, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_CLOSE, nullptr, 0, 0, &Win32MainWindowView::OnClose},
    {WM_COMMAND, nullptr, ID_TRAY_NORMAL_MODE, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_ONLY_WEIGHT, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_ONLY_NUMBER, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_SETTINGS, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_OPEN_LOG_FOLDER, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_FIND_SCALE, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_ZERO, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_TARE, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_COMMAND, nullptr, ID_TRAY_PRINT, kAnyId, &Win32MainWindowView::OnTrayCommand},
    {WM_HOTKEY, nullptr, 0, 0, &Win32MainWindowView::OnHotKey},
    {WM_COMMAND, nullptr, IDOK, kAnyId, &Win32MainWindowView::OnOk},
    {WM_COMMAND, nullptr, IDCANCEL, kAnyId, &Win32MainWindowView::OnCancelCommand},
    {WM_DESTROY, nullptr, 0, 0, &Win32MainWindowView::OnDestroy},
    {kReaderErrorMessage, nullptr, 0, 0, &Win32MainWindowView::OnReaderErrorMessage},
    {kLogProblemMessage, nullptr, 0, 0, &Win32MainWindowView::OnLogProblemMessage},
    {kNoticeMessage, nullptr, 0, 0, &Win32MainWindowView::OnNoticeMessage},
};

Win32MainWindowView::Win32MainWindowView(ProfileStore& profile, SerialPlatform& serial)
    : CDialog(IDD_VANTREL_DIALOG, nullptr),
      appIcon(LoadIconW(App().instance, MAKEINTRESOURCEW(IDR_MAINFRAME))),
      serial_(serial),
      logic(*this, profile, notificationArea_, serial) {
    notificationArea_.Bind(&logic.trayIcon);
    settingsPlatform_.SetLogProblemPoster(
        [this](std::string text) { PostProblem(std::move(text)); });
    logic.AttachSettings(settingsPlatform_);
    logic.AttachFindScale(*this);
}

void Win32MainWindowView::PostProblem(std::string text) {
    PostQueued(logProblems_, std::move(text), kLogProblemMessage);
}

void Win32MainWindowView::PostNotice(std::string message) {
    PostQueued(notices_, std::move(message), kNoticeMessage);
}

void Win32MainWindowView::PostQueued(std::vector<std::string>& queue, std::string text,
                                     UINT message) {
    {
        std::lock_guard lock(errorsMutex_);
        queue.push_back(std::move(text));
    }
    const HWND window = reinterpret_cast<HWND>(logic.window.load());
    if (window != nullptr) PostMessageW(window, message, 0, 0);
}

std::vector<std::string> Win32MainWindowView::TakeQueued(std::vector<std::string>& queue) {
    std::vector<std::string> taken;
    std::lock_guard lock(errorsMutex_);
    taken.swap(queue);
    return taken;
}

void Win32MainWindowView::PostImeNotClosed() {
    PostProblem(settingsPlatform_.SettingsText(TextId::ImeNotClosed));
}

Win32MainWindowView::~Win32MainWindowView() {
    // The port closes before the window and the tray go; the reader may be typing until then.
    logic.comPort.Close();
    settingsPlatform_.UnregisterHotKey();
    settingsPlatform_.UnregisterCommandHotKey(ScaleCommand::Zero);
    settingsPlatform_.UnregisterCommandHotKey(ScaleCommand::Tare);
    logic.window = 0;
}

// The order matters: the lists are filled and the control handles and window handles stored before
// logic.OnInitDialog runs, since logic works through them. Its answer is returned to the dialog
// manager, where TRUE lets it set the focus to the default control.
BOOL Win32MainWindowView::OnInitDialog() {
    CDialog::OnInitDialog();
    // The dialog manager does not read this initial data itself, so the combo boxes' rows are
    // added by hand.
    for (const auto& [control, text] : App().resources.DialogInitData(IDD_VANTREL_DIALOG)) {
        SendDlgItemMessageW(m_hWnd, static_cast<int>(control), CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
    }
    portList.SubclassDlgItem(m_hWnd, IDC_PORT_LIST);
    baudList = GetDlgItem(m_hWnd, IDC_BAUD_LIST);
    logic.window = reinterpret_cast<WindowId>(m_hWnd);
    App().mainWindow = m_hWnd;
    settingsPlatform_.SetWindow(m_hWnd);
    return logic.OnInitDialog() ? TRUE : FALSE;
}

bool Win32MainWindowView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return DispatchMessageTable(this, messageMap, message, wParam, lParam, result);
}

BOOL Win32MainWindowView::PreTranslateMessage(MSG* msg) {
    if (logProblemWindow_.PreTranslateMessage(msg)) return TRUE;
    if (noticeWindow_.PreTranslateMessage(msg)) return TRUE;
    // Enter must neither press a default button nor end the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        TranslateMessage(msg);
        DispatchMessageW(msg);
        return TRUE;
    }
    return FALSE;
}

void Win32MainWindowView::PostNcDestroy() {
    logic.PostNcDestroy();
}

// Returns what logic answers, so a system command it does not take is reported as unhandled.
bool Win32MainWindowView::OnSysCommand(WPARAM wParam, LPARAM, LRESULT& result) {
    result = 0;
    return logic.OnSysCommand(static_cast<std::uint32_t>(wParam));
}

// Paints just the minimized window, where the icon is drawn by hand; otherwise the message is
// reported as unhandled. BeginPaint and EndPaint must stay paired, or the area remains invalid and
// WM_PAINT keeps coming.
bool Win32MainWindowView::OnPaint(WPARAM, LPARAM, LRESULT& result) {
    if (!IsIconic(m_hWnd)) return false;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // The + 1 rounds an odd gap up: a client 37 wide with a 32 wide icon gives (37 - 32 + 1) / 2 =
    // 3, and one 36 wide gives 5 / 2 = 2.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, appIcon);
    EndPaint(m_hWnd, &paint);
    result = 0;
    return true;
}

bool Win32MainWindowView::OnQueryDragIcon(WPARAM, LPARAM, LRESULT& result) {
    result = reinterpret_cast<LRESULT>(appIcon);
    return true;
}

bool Win32MainWindowView::OnOpenClose(WPARAM, LPARAM, LRESULT& result) {
    logic.OnOpenClose();
    result = 0;
    return true;
}

bool Win32MainWindowView::OnPortListDropDown(WPARAM, LPARAM, LRESULT& result) {
    logic.OnPortListDropDown();
    result = 0;
    return true;
}

// The low word of wParam is the command id; the high word tells where the command came from and is
// dropped.
bool Win32MainWindowView::OnTrayCommand(WPARAM wParam, LPARAM, LRESULT& result) {
    result = 0;
    return logic.OnCommand(LOWORD(wParam));
}

bool Win32MainWindowView::OnOk(WPARAM, LPARAM, LRESULT& result) {
    CDialog::EndDialog(IDOK);
    result = 0;
    return true;
}

bool Win32MainWindowView::OnCancelCommand(WPARAM, LPARAM, LRESULT& result) {
    logic.OnCancel();
    result = 0;
    return true;
}

bool Win32MainWindowView::OnClose(WPARAM, LPARAM, LRESULT& result) {
    logic.OnClose();
    result = 0;
    return true;
}

bool Win32MainWindowView::OnDestroy(WPARAM, LPARAM, LRESULT&) {
    // A hot key belongs to its window; it goes with it.
    settingsPlatform_.UnregisterHotKey();
    settingsPlatform_.UnregisterCommandHotKey(ScaleCommand::Zero);
    settingsPlatform_.UnregisterCommandHotKey(ScaleCommand::Tare);
    logProblemWindow_.Close();
    noticeWindow_.Close();
    // The translator must not take a dead handle for the foreground test.
    logic.window = 0;
    App().mainWindow = nullptr;
    return false;
}

bool Win32MainWindowView::OnReaderErrorMessage(WPARAM, LPARAM, LRESULT& result) {
    for (const std::string& message : TakeQueued(readerErrors_)) logic.OnReaderError(message);
    result = 0;
    return true;
}

bool Win32MainWindowView::OnLogProblemMessage(WPARAM, LPARAM, LRESULT& result) {
    // Not a message box: a modal box would take the keys being typed for the user's window.
    for (const std::string& text : TakeQueued(logProblems_)) logProblemWindow_.Show(text);
    result = 0;
    return true;
}

bool Win32MainWindowView::OnNoticeMessage(WPARAM, LPARAM, LRESULT& result) {
    // Only the latest news matters: a connection back after being lost shows as back.
    for (const std::string& text : TakeQueued(notices_)) noticeWindow_.Show(text);
    result = 0;
    return true;
}

bool Win32MainWindowView::OnHotKey(WPARAM wParam, LPARAM, LRESULT& result) {
    if (logic.settings() == nullptr) return false;
    if (wParam == static_cast<WPARAM>(kAskHotKeyId)) {
        logic.settings()->OnHotKey();
    } else if (wParam == static_cast<WPARAM>(kZeroHotKeyId)) {
        logic.settings()->OnCommandHotKey(ScaleCommand::Zero);
    } else if (wParam == static_cast<WPARAM>(kTareHotKeyId)) {
        logic.settings()->OnCommandHotKey(ScaleCommand::Tare);
    } else {
        return false;
    }
    result = 0;
    return true;
}

std::optional<SearchResult> Win32MainWindowView::FindScale(const SearchTargets& targets) {
    Win32FindScaleDialog dialog(m_hWnd, serial_, targets);
    dialog.DoModal();
    return dialog.chosen();
}

// A TextId's number is used directly as the string resource id, so the two sets must stay in step.
std::string Win32MainWindowView::LoadText(TextId id) {
    return Narrow(App().resources.String(static_cast<UINT>(id)));
}

// FALSE asks for this window's own copy of the menu, the one the append calls change; TRUE would
// reset it to the default.
bool Win32MainWindowView::HasSystemMenu() {
    return GetSystemMenu(m_hWnd, FALSE) != nullptr;
}

void Win32MainWindowView::AppendSystemMenuSeparator() {
    AppendMenuW(GetSystemMenu(m_hWnd, FALSE), MF_SEPARATOR, 0, nullptr);
}

// Choosing the item sends WM_SYSCOMMAND, not WM_COMMAND, so commandId comes back through
// OnSysCommand.
void Win32MainWindowView::AppendSystemMenuItem(std::uint32_t commandId, const std::string& text) {
    AppendMenuW(GetSystemMenu(m_hWnd, FALSE), MF_STRING, commandId, Widen(text).c_str());
}

void Win32MainWindowView::SetWindowIcons() {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon));
}

// The handle is a shared one from LoadIconW, so the receiver must not destroy it.
IconHandle Win32MainWindowView::TrayIconImage() {
    return reinterpret_cast<IconHandle>(LoadIconW(App().instance, MAKEINTRESOURCEW(IDR_MAINFRAME)));
}

std::vector<std::string> Win32MainWindowView::EnumerateSerialPorts() {
    // The namespace is needed: the bare name would find this method and call it without end.
    return win32::EnumerateSerialPorts();
}

std::vector<HidScaleListing> Win32MainWindowView::EnumerateHidScales() {
    std::vector<HidScaleListing> scales;
    for (const Win32HidScaleEntry& entry : ListWin32HidScales()) {
        scales.push_back({Narrow(entry.devicePath),
                          HidScaleName(entry.name, entry.vendor, entry.product), entry.vendor,
                          entry.product, entry.serial});
    }
    return scales;
}

std::unique_ptr<HidScaleDevice> Win32MainWindowView::MakeHidScaleDevice() {
    return std::make_unique<Win32HidScaleDevice>();
}

void Win32MainWindowView::SetPortListRows(const std::vector<std::string>& rows) {
    SendMessageW(portList.m_hWnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows) {
        SendMessageW(portList.m_hWnd, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(row).c_str()));
    }
}

void Win32MainWindowView::ReplacePortListRows(const std::vector<std::string>& rows) {
    // The list is emptied first anyway: a scale on the network set up now shows at once.
    SetPortListRows(rows);
}

// An index of -1 clears the selection.
void Win32MainWindowView::SelectPortListEntry(std::int32_t index) {
    SendMessageW(portList.m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Gives -1 (CB_ERR) when no row is selected, so check before using it as an index.
std::int32_t Win32MainWindowView::PortListSelection() {
    return static_cast<std::int32_t>(SendMessageW(portList.m_hWnd, CB_GETCURSEL, 0, 0));
}

void Win32MainWindowView::SelectBaudListEntry(std::int32_t index) {
    SendMessageW(baudList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::int32_t Win32MainWindowView::BaudListSelection() {
    return static_cast<std::int32_t>(SendMessageW(baudList, CB_GETCURSEL, 0, 0));
}

// Text beyond 63 characters is cut off, as the buffer keeps one place for the terminator. If the
// call gets nothing, the result is empty.
std::string Win32MainWindowView::BaudListText() {
    wchar_t text[64] = {};
    GetWindowTextW(baudList, text, 64);
    return Narrow(text);
}

void Win32MainWindowView::EnablePortList(bool enable) {
    EnableWindow(portList.m_hWnd, enable);
}
void Win32MainWindowView::EnableBaudList(bool enable) {
    EnableWindow(baudList, enable);
}

void Win32MainWindowView::SetButtonCaption(const std::string& caption) {
    SetDlgItemTextW(m_hWnd, IDC_OPEN_CLOSE, Widen(caption).c_str());
}

// Returns after the user has closed the box, and the main window is disabled meanwhile. Icons
// other than Stop show none.
void Win32MainWindowView::ShowMessage(const std::string& text, MessageIcon icon) {
    const UINT style = MB_OK | (icon == MessageIcon::Stop ? MB_ICONSTOP : 0);
    MessageBoxW(m_hWnd, Widen(text).c_str(), App().name.c_str(), style);
}

void Win32MainWindowView::ShowAbout() {
    CAboutDlg about(m_hWnd);
    about.DoModal();
}

// Posted, not sent, so the handler now running finishes before OnClose is reached.
void Win32MainWindowView::PostClose() {
    PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void Win32MainWindowView::StartNewInstance() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, and 0 means failure; neither gives a path
    // to start.
    if (length == 0 || length >= MAX_PATH) return;
    ShellExecuteW(nullptr, L"", path, nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32MainWindowView::EndDialog(std::int32_t result) {
    // The qualified name reaches the base class; the bare one would call this override again.
    CDialog::EndDialog(result);
}

void Win32MainWindowView::PostReaderError(std::string message) {
    PostQueued(readerErrors_, std::move(message), kReaderErrorMessage);
}

bool Win32MainWindowView::MinimizeAnimationOn() {
    ANIMATIONINFO info{};
    // The call needs the size to be filled in. Should it fail, iMinAnimate stays 0 and the answer
    // is no animation.
    info.cbSize = sizeof info;
    SystemParametersInfoW(SPI_GETANIMATION, sizeof info, &info, 0);
    return info.iMinAnimate != 0;
}

Rect Win32MainWindowView::MainWindowRect() {
    RECT r{};
    GetWindowRect(m_hWnd, &r);
    return FromRECT(r);
}

Rect Win32MainWindowView::NotificationAreaRect() {
    // This view is the source the search asks, through Taskbar, TaskbarPos and WorkArea.
    return FindNotificationAreaRect(*this);
}

// Draws the moving caption and nothing more; the window's own place and visibility do not change.
void Win32MainWindowView::DrawCaptionAnimation(const Rect& from, const Rect& to) {
    const RECT a = ToRECT(from);
    const RECT b = ToRECT(to);
    DrawAnimatedRects(m_hWnd, IDANI_CAPTION, &a, &b);
}

// Under an invisible parent the main window is not shown on screen or in the taskbar. If the
// parent cannot be made, nothing changes and the result is false.
bool Win32MainWindowView::AttachToHiddenParent() {
    const HWND parent = hiddenParentWnd.Create();
    if (parent == nullptr) return false;
    SetParent(m_hWnd, parent);
    return true;
}

void Win32MainWindowView::DetachFromHiddenParent() {
    // A null parent puts the window back on the desktop; the hidden parent stays for the next
    // time.
    SetParent(m_hWnd, nullptr);
}

// Changes the style bit alone, without the activation or painting ShowWindow would bring, so the
// screen follows after a redraw.
void Win32MainWindowView::SetWindowVisible(bool visible) {
    if (visible) {
        ModifyStyle(m_hWnd, 0, WS_VISIBLE);
    } else {
        ModifyStyle(m_hWnd, WS_VISIBLE, 0);
    }
}

void Win32MainWindowView::RedrawWindow() {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, kRedrawAll);
}

void Win32MainWindowView::ActivateHiddenParent() {
    // Get does not create, so this does nothing before the first attach.
    if (const HWND parent = hiddenParentWnd.Get()) SetActiveWindow(parent);
}

void Win32MainWindowView::ActivateMainWindow() {
    SetActiveWindow(m_hWnd);
    // SetActiveWindow works within this thread's windows; this call asks for the foreground among
    // other programs too.
    SetForegroundWindow(m_hWnd);
}

void Win32MainWindowView::MinimizeWindow() {
    ShowWindow(m_hWnd, SW_MINIMIZE);
}

// Gives the taskbar's rectangle and its descendants' class names and rectangles, or nothing when
// there is no such window, as when the shell is not running.
std::optional<TaskbarWindow> Win32MainWindowView::Taskbar() {
    const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (taskbar == nullptr) return std::nullopt;
    TaskbarWindow result;
    RECT r{};
    GetWindowRect(taskbar, &r);
    result.rect = FromRECT(r);
    // The enumeration ends before the call returns, so a pointer to the local result is enough.
    EnumChildWindows(taskbar, &CollectTaskbarChild, reinterpret_cast<LPARAM>(&result));
    return result;
}

std::optional<TaskbarPosition> Win32MainWindowView::TaskbarPos() {
    APPBARDATA data{};
    data.cbSize = sizeof data;
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &data) == 0) return std::nullopt;
    return TaskbarPosition{data.uEdge, FromRECT(data.rc)};
}

// This is the primary monitor's desktop without the taskbar; if the call fails the rectangle is
// all zero.
Rect Win32MainWindowView::WorkArea() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return FromRECT(r);
}

}  // namespace vantrel::win32
