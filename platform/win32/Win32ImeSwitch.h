// The focused window's IME as the input method guard sees it: asked and switched through the
// IME window of the window's thread, which answers other processes.
#pragma once

#include "Win32Api.h"
#include "keys/ImeOpenState.h"

namespace vantrel {

class Win32ImeSwitch : public ImeOpenState {
  public:
    std::optional<ImeContext> Focused() override;
    std::optional<bool> IsOpen(const ImeContext& context) override;
    void SetOpen(const ImeContext& context, bool open) override;
    bool StillExists(const ImeContext& context) override;

  private:
    // The default IME window of the context's thread; null when it has none.
    static HWND ImeWindowOf(const ImeContext& context);
};

}  // namespace vantrel
