// Win32FindScaleDialog: the search's thread leaves its news under a lock and posts one message;
// the window reads the news on its own thread, so nothing is lost when the window goes first.
#include "Win32FindScaleDialog.h"

#include <commctrl.h>

#include "AppContext.h"
#include "Utf8.h"
#include "app/FindScaleTexts.h"
#include "app/Strings.h"
#include "resource.h"

namespace vantrel::win32 {
namespace {

// Walks the dialog through its stages: Note, Searching, then Found or Nothing. OnPrimary starts a
// ScaleSearch on a worker thread in the first and accepts its result in Found. The worker fills
// step_ and finished_, which OnSearchNews empties and turns into text, progress and the next
// stage. Cancelling and destruction both go through StopSearch, so the worker has ended before the
// members it uses are gone.
constexpr UINT kSearchNews = WM_APP + 20;
constexpr int kBarSteps = 1000;

}  // namespace

const MessageEntry<Win32FindScaleDialog> Win32FindScaleDialog::messageMap[3] = {
    {WM_COMMAND, nullptr, IDOK, BN_CLICKED, &Win32FindScaleDialog::OnPrimary},
    {WM_COMMAND, nullptr, IDCANCEL, kAnyId, &Win32FindScaleDialog::OnCancel},
    {kSearchNews, nullptr, 0, 0, &Win32FindScaleDialog::OnSearchNews},
};

Win32FindScaleDialog::Win32FindScaleDialog(HWND parent, SerialPlatform& serial,
                                           SearchTargets targets)
    : CDialog(IDD_FIND_SCALE, parent), serial_(serial), targets_(std::move(targets)) {}

Win32FindScaleDialog::~Win32FindScaleDialog() {
    // Destroying a std::thread that is still joinable would end the program.
    StopSearch();
}

UiLanguage Win32FindScaleDialog::Language() const {
    return TextSetFor(App().resources.Language());
}

BOOL Win32FindScaleDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowText(NoteText(Language(), targets_));
    SendDlgItemMessageW(m_hWnd, IDC_FIND_PROGRESS, PBM_SETRANGE32, 0, kBarSteps);
    ShowWindow(GetDlgItem(m_hWnd, IDC_FIND_PROGRESS), SW_HIDE);
    return TRUE;
}

bool Win32FindScaleDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return DispatchMessageTable(this, messageMap, message, wParam, lParam, result) ||
           CDialog::OnMessage(message, wParam, lParam, result);
}

void Win32FindScaleDialog::ShowText(const std::string& text) {
    SetDlgItemTextW(m_hWnd, IDC_FIND_TEXT, Widen(text).c_str());
}

bool Win32FindScaleDialog::OnPrimary(WPARAM, LPARAM, LRESULT&) {
    if (stage_ == Stage::Note) {
        Start();
    } else if (stage_ == Stage::Found) {
        chosen_ = result_;
        EndDialog(IDOK);
    }
    // IDOK counts as handled in every stage: Enter can send it even while the button is hidden.
    return true;
}

bool Win32FindScaleDialog::OnCancel(WPARAM, LPARAM, LRESULT&) {
    StopSearch();
    EndDialog(IDCANCEL);
    return true;
}

void Win32FindScaleDialog::Start() {
    stage_ = Stage::Searching;
    ShowWindow(GetDlgItem(m_hWnd, IDOK), SW_HIDE);
    ShowWindow(GetDlgItem(m_hWnd, IDC_FIND_PROGRESS), SW_SHOW);
    SetFocus(GetDlgItem(m_hWnd, IDCANCEL));
    ShowText("");
    search_ = std::make_unique<ScaleSearch>(serial_, targets_);
    const HWND window = m_hWnd;
    worker_ = std::thread([this, window] {
        const SearchResult result = search_->Run([this, window](const SearchStep& step) {
            {
                std::lock_guard lock(mutex_);
                step_ = step;
            }
            PostMessageW(window, kSearchNews, 0, 0);
        });
        {
            std::lock_guard lock(mutex_);
            finished_ = result;
        }
        PostMessageW(window, kSearchNews, 0, 0);
    });
}

bool Win32FindScaleDialog::OnSearchNews(WPARAM, LPARAM, LRESULT&) {
    if (stage_ != Stage::Searching) return true;
    std::optional<SearchStep> step;
    std::optional<SearchResult> finished;
    {
        std::lock_guard lock(mutex_);
        step.swap(step_);
        finished.swap(finished_);
    }
    if (step) {
        if (step->outcome == SearchStep::Running) ShowText(TryingText(Language(), *step, targets_));
        SendDlgItemMessageW(m_hWnd, IDC_FIND_PROGRESS, PBM_SETPOS,
                            static_cast<WPARAM>(step->fraction * kBarSteps), 0);
    }
    if (!finished) return true;
    if (worker_.joinable()) worker_.join();
    result_ = *finished;
    SendDlgItemMessageW(m_hWnd, IDC_FIND_PROGRESS, PBM_SETPOS, kBarSteps, 0);
    if (result_.found) {
        stage_ = Stage::Found;
        ShowText(FoundText(Language(), result_, targets_));
        SetDlgItemTextW(m_hWnd, IDOK,
                        App().resources.String(static_cast<UINT>(TextId::FindUse)).c_str());
        ShowWindow(GetDlgItem(m_hWnd, IDOK), SW_SHOW);
        SetFocus(GetDlgItem(m_hWnd, IDOK));
    } else {
        stage_ = Stage::Nothing;
        ShowText(NothingFoundText(Language(), result_, targets_));
    }
    return true;
}

void Win32FindScaleDialog::StopSearch() {
    // Cancel comes first because the join waits for Run to return. A second call, as from the
    // destructor after OnCancel, finds nothing left to join.
    if (search_ != nullptr) search_->Cancel();
    if (worker_.joinable()) worker_.join();
}

}  // namespace vantrel::win32
