// Direct input while a reading is typed: closes the focused window's open input method and
// opens it again afterwards, leaving the user's state as it was.
#pragma once

#include <functional>
#include <optional>

#include "ImeClosedMarker.h"
#include "ImeOpenState.h"

namespace vantrel {

class InputMethodGuard {
  public:
    // `tellCannotClose` is called once per run, the first time an open input method stays open.
    InputMethodGuard(ImeOpenState& ime, ImeClosedMarker& marker,
                     std::function<void()> tellCannotClose)
        : ime_(ime), marker_(marker), tellCannotClose_(std::move(tellCannotClose)) {}

    // Before keys are sent: the focused input method is closed when it is open. One closed
    // earlier for another window is opened again first.
    void BeforeKeys();
    // Opens again what BeforeKeys closed, when its window is still there and still closed.
    void Restore();
    // For a platform whose targets have taken the keys once they are sent.
    void AfterKeys() { Restore(); }
    // At the start of a run: opens again what an earlier run closed and left so.
    void RestoreAfterEarlierRun();

    bool HoldsClosed() const { return held_.has_value(); }

  private:
    void ReopenIfStillClosed(const ImeContext& context);

    ImeOpenState& ime_;
    ImeClosedMarker& marker_;
    std::function<void()> tellCannotClose_;
    std::optional<ImeContext> held_;  // closed by us, to be opened again
    bool told_ = false;
};

}  // namespace vantrel
