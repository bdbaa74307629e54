// The search window on Win32: dialog IDD_FIND_SCALE with the note, then the search's progress
// and Cancel, then the scale found with "Use it" and "Cancel", or what was tried.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "CDialog.h"
#include "MessageTable.h"
#include "app/UiLanguage.h"
#include "search/ScaleSearch.h"
#include "search/SearchTargets.h"

namespace vantrel::win32 {

class Win32FindScaleDialog : public CDialog {
  public:
    Win32FindScaleDialog(HWND parent, SerialPlatform& serial, SearchTargets targets);
    ~Win32FindScaleDialog() override;

    // The scale found, once the user chose "Use it".
    const std::optional<SearchResult>& chosen() const { return chosen_; }

  protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    enum class Stage { Note, Searching, Found, Nothing };

    bool OnPrimary(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnCancel(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnSearchNews(WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Start();
    void StopSearch();
    void ShowText(const std::string& text);
    UiLanguage Language() const;

    static const MessageEntry<Win32FindScaleDialog> messageMap[3];

    SerialPlatform& serial_;
    SearchTargets targets_;
    Stage stage_ = Stage::Note;
    std::unique_ptr<ScaleSearch> search_;
    std::thread worker_;
    // What the search's thread hands to the window; under mutex_.
    std::mutex mutex_;
    std::optional<SearchStep> step_;
    std::optional<SearchResult> finished_;
    SearchResult result_;
    std::optional<SearchResult> chosen_;
};

}  // namespace vantrel::win32
