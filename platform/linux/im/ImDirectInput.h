// Switches a converting input method to direct input for a reading, and always back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "InputMethodPresence.h"
#include "KeyboardLayoutName.h"

namespace vantrel {

// Pinyin and the like turn a reading's letters into Chinese, its blank into a candidate choice
// and its Enter into a commit. The state switched from is kept in a small file until it is
// restored, so that a program killed during a reading restores it at its next start.
class ImDirectInput {
  public:
    // `presence` switches; `recordPath` empty: the default place (RecordPath()).
    explicit ImDirectInput(InputMethodPresence& presence, std::string recordPath = {});
    ~ImDirectInput();
    ImDirectInput(const ImDirectInput&) = delete;
    ImDirectInput& operator=(const ImDirectInput&) = delete;

    // $XDG_RUNTIME_DIR/vantrel-input-method, else the same name in the config folder.
    static std::string RecordPath();

    // At a start: puts back the state that an earlier run switched from and did not restore,
    // where the input method is still in the direct input that run left.
    void RestoreLeftOver();
    // For the reading about to be typed: where `reading` converts, switches it to direct input.
    // False when it still converts afterwards.
    bool Switch(const InputMethodReading& reading);
    // Puts back the state Switch() left, if it switched.
    void Restore();

    // Asked at a switch of IBus: the layout the keys are typed for, whose own engine is the
    // direct input (else the US one). Unset: the US engine.
    void FindLayoutBy(std::function<KeyboardLayoutName()> layout) { layout_ = std::move(layout); }

  private:
    std::string DirectStateFor(const InputMethodReading& reading);

    InputMethodPresence& presence_;
    std::function<KeyboardLayoutName()> layout_;
    std::string enginesAddress_;
    std::vector<std::string> engines_;
    std::string recordPath_;
    InputMethodKind switchedKind_ = InputMethodKind::Absent;
    std::string switchedFrom_;
};

// The state of direct input for `kind` where nothing tells the layout.
std::string DirectInputState(InputMethodKind kind);

}  // namespace vantrel
