// The window over the Windows settings that lists the last lines received, each with what it
// reads as under the own format being edited in it: dialog IDD_OWN_FORMAT.
#pragma once

#include <string>
#include <vector>

#include "CDialog.h"
#include "MessageTable.h"
#include "app/OwnFormatTexts.h"

namespace vantrel::win32 {

class Win32OwnFormatDialog : public CDialog {
  public:
    Win32OwnFormatDialog(HWND parent, std::string pattern);

    // The pattern as the window shows it; the one edited after OK.
    const std::string& pattern() const { return pattern_; }

  protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    bool OnOk(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnPatternChanged(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnPoll(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnCheckColour(WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Says under the field whether the pattern reads; true when it does.
    bool ShowCheck();
    // The printed line and what it reads as, side by side.
    void AddColumns();
    // Reads the last lines anew under the pattern; only when they changed unless `always`.
    void ShowLines(bool always);
    TextOf Texts() const;

    static const MessageEntry<Win32OwnFormatDialog> messageMap[4];

    std::string pattern_;
    std::vector<std::string> shown_;
    bool reads_ = true;
};

}  // namespace vantrel::win32
