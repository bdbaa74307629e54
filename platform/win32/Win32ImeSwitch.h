// The focused window's IME as the input method guard sees it: asked and switched through the
// IME window of the window's thread, which answers other processes.
#pragma once

#include "Win32Api.h"
#include "keys/ImeOpenState.h"

namespace vantrel {

// Used by one thread at a time.
class Win32ImeSwitch : public ImeOpenState {
  public:
    std::optional<ImeContext> Focused() override;
    std::optional<bool> IsOpen(const ImeContext& context) override;
    void SetOpen(const ImeContext& context, bool open) override;
    bool StillExists(const ImeContext& context) override;

  private:
    // The default IME window of the context's thread; null when it has none.
    HWND ImeWindowOf(const ImeContext& context);
    static HWND SearchImeWindow(DWORD thread);

    // The last thread's IME window found by searching: the search walks all the thread's
    // windows, too slow to repeat before every batch of keys.
    DWORD searchedThread_ = 0;
    HWND searchedIme_ = nullptr;
};

}  // namespace vantrel
