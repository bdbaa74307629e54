// ImDirectInput: the record is written before the switch and rewritten after the way back.
#include "ImDirectInput.h"

#include <cstdlib>

#include "IbusLayoutEngine.h"

namespace vantrel {

std::string DirectInputState(InputMethodKind kind) {
    return kind == InputMethodKind::Fcitx5 ? "1"
           : kind == InputMethodKind::IBus ? kIbusUsEngine
                                           : "";
}

ImDirectInput::ImDirectInput(InputMethodPresence& presence, std::string recordPath)
    : presence_(presence), recordPath_(recordPath.empty() ? RecordPath() : recordPath) {}

ImDirectInput::~ImDirectInput() {
    Restore();
    if (leftOvers_.empty()) return;
    // Kept for a later run, a window's number could by then name another window.
    leftOvers_.clear();
    SaveRecords();
}

std::string ImDirectInput::RecordPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/vantrel-input-method";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string folder = config != nullptr && *config != '\0' ? config
                               : home != nullptr                    ? std::string(home) + "/.config"
                                                                    : "/tmp";
    return folder + "/vantrel-input-method";
}

void ImDirectInput::RestoreLeftOver() {
    if (!leftOversRead_) {
        leftOversRead_ = true;
        leftOvers_ = ReadSwitchRecords(recordPath_);
        if (leftOvers_.empty()) WriteSwitchRecords(recordPath_, {});  // nothing it could read
    }
    if (leftOvers_.empty()) return;
    const std::string focused = FocusedWindow();
    const auto done = std::erase_if(
        leftOvers_, [&](const ImSwitchRecord& record) { return RestoreHere(record, focused); });
    if (done != 0) SaveRecords();
}

// True when `record` is settled: put back, or found switched by the user since then, who keeps
// what they chose.
bool ImDirectInput::RestoreHere(const ImSwitchRecord& record, const std::string& focused) {
    const bool perContext = record.kind == InputMethodKind::Fcitx5 && !record.window.empty();
    if (perContext && record.window != focused) return false;
    const std::string direct =
        record.direct.empty() ? DirectInputState(record.kind) : record.direct;
    const InputMethodReading now = presence_.Read();
    if (now.kind == record.kind && now.state == direct)
        presence_.SetState(record.kind, record.from);
    return true;
}

bool ImDirectInput::Switch(const InputMethodReading& reading) {
    if (!reading.converting) return true;
    switched_ =
        ImSwitchRecord{reading.kind, reading.state, DirectStateFor(reading), FocusedWindow()};
    SaveRecords();
    presence_.SetState(reading.kind, switched_->direct);
    return !presence_.Read().converting;
}

// IBus's list of engines is long and fixed while the daemon runs: asked once per daemon.
std::string ImDirectInput::DirectStateFor(const InputMethodReading& reading) {
    if (reading.kind != InputMethodKind::IBus || !layout_) return DirectInputState(reading.kind);
    const KeyboardLayoutName layout = layout_();
    if (IsUsLayout(layout)) return kIbusUsEngine;
    if (enginesAddress_ != reading.keyBusAddress || engines_.empty()) {
        enginesAddress_ = reading.keyBusAddress;
        engines_ = presence_.IbusEngineNames();
    }
    return IbusLayoutEngine(engines_, layout);
}

void ImDirectInput::Restore() {
    if (!switched_) return;
    presence_.SetState(switched_->kind, switched_->from);
    switched_.reset();
    SaveRecords();
}

// The left-overs still waiting for their window stay in the file beside the switch in hand.
void ImDirectInput::SaveRecords() const {
    std::vector<ImSwitchRecord> records = leftOvers_;
    if (switched_) records.push_back(*switched_);
    WriteSwitchRecords(recordPath_, records);
}

}  // namespace vantrel
