// InputMethodGuard: close only what is open, note it before closing, reopen only what is still
// closed.
#include "InputMethodGuard.h"

namespace vantrel {

void InputMethodGuard::BeforeKeys() {
    const std::optional<ImeContext> focused = ime_.Focused();
    if (held_ && held_ != focused) Restore();
    if (!focused || ime_.IsOpen(*focused) != true) return;
    // Noted before the close: a run killed in between leaves a note the next run finds harmless,
    // as it reopens only an input method that is closed.
    marker_.Save(*focused);
    ime_.SetOpen(*focused, false);
    if (ime_.IsOpen(*focused) != false) {
        if (!held_) marker_.Clear();
        if (!told_ && tellCannotClose_) tellCannotClose_();
        told_ = true;
        return;
    }
    held_ = focused;
}

void InputMethodGuard::Restore() {
    if (!held_) return;
    ReopenIfStillClosed(*held_);
    held_.reset();
    marker_.Clear();
}

void InputMethodGuard::RestoreAfterEarlierRun() {
    const std::optional<ImeContext> left = marker_.Load();
    if (!left) return;
    ReopenIfStillClosed(*left);
    marker_.Clear();
}

void InputMethodGuard::ReopenIfStillClosed(const ImeContext& context) {
    // The user may have closed it, or the window may be gone: then there is nothing to make good.
    if (ime_.StillExists(context) && ime_.IsOpen(context) == false) ime_.SetOpen(context, true);
}

}  // namespace vantrel
