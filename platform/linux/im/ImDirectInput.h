// Switches a converting input method to direct input for a reading, and always back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ImSwitchRecord.h"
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
    // Puts back what Switch() left; a left-over whose window never came back is forgotten.
    ~ImDirectInput();
    ImDirectInput(const ImDirectInput&) = delete;
    ImDirectInput& operator=(const ImDirectInput&) = delete;

    // $XDG_RUNTIME_DIR/vantrel-input-method, else the same name in the config folder.
    static std::string RecordPath();

    // Puts back the states that an earlier run switched from and did not restore, where the
    // input method is still in the direct input that run left. Fcitx 5 keeps a state per input
    // context: a switch recorded with its window waits until that window has the focus (asked
    // again before each reading while one waits); IBus's engine is global.
    void RestoreLeftOver();
    bool LeftOverWaiting() const { return !leftOvers_.empty(); }
    // For the reading about to be typed: where `reading` converts, switches it to direct input.
    // False when it still converts afterwards.
    bool Switch(const InputMethodReading& reading);
    // Puts back the state Switch() left, if it switched.
    void Restore();
    // Whether a Switch() is in force.
    bool Switched() const { return switched_.has_value(); }

    // Asked at a switch of IBus: the layout the keys are typed for, whose own engine is the
    // direct input (else the US one). Unset: the US engine.
    void FindLayoutBy(std::function<KeyboardLayoutName()> layout) { layout_ = std::move(layout); }
    // Asked at a switch and for a left-over: the focused window, as ImSwitchRecord names it.
    // Unset: no window is recorded, and a left-over is put back in whatever has the focus.
    void IdentifyWindowBy(std::function<std::string()> window) { window_ = std::move(window); }

  private:
    std::string DirectStateFor(const InputMethodReading& reading);
    std::string FocusedWindow() const { return window_ ? window_() : std::string(); }
    bool RestoreHere(const ImSwitchRecord& record, const std::string& focused);
    void SaveRecords() const;

    InputMethodPresence& presence_;
    std::function<KeyboardLayoutName()> layout_;
    std::function<std::string()> window_;
    std::string enginesAddress_;
    std::vector<std::string> engines_;
    std::string recordPath_;
    bool leftOversRead_ = false;
    std::vector<ImSwitchRecord> leftOvers_;
    std::optional<ImSwitchRecord> switched_;
};

// The state of direct input for `kind` where nothing tells the layout.
std::string DirectInputState(InputMethodKind kind);

}  // namespace vantrel
