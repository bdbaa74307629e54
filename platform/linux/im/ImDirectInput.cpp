// ImDirectInput: the record is written before the switch and removed after the way back.
#include "ImDirectInput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "IbusLayoutEngine.h"

namespace vantrel {
namespace {

const char* KindName(InputMethodKind kind) {
    return kind == InputMethodKind::Fcitx5 ? "fcitx5" : kind == InputMethodKind::IBus ? "ibus" : "";
}

InputMethodKind KindNamed(const std::string& name) {
    if (name == "fcitx5") return InputMethodKind::Fcitx5;
    if (name == "ibus") return InputMethodKind::IBus;
    return InputMethodKind::Absent;
}

// Written beside and renamed over, so a crash leaves the old record or the new one.
void WriteRecord(const std::string& path, InputMethodKind kind, const std::string& state,
                 const std::string& direct) {
    const std::string partial = path + ".new";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << KindName(kind) << '\n' << state << '\n' << direct << '\n';
        if (!file) return;
    }
    std::rename(partial.c_str(), path.c_str());
}

}  // namespace

std::string DirectInputState(InputMethodKind kind) {
    return kind == InputMethodKind::Fcitx5 ? "1"
           : kind == InputMethodKind::IBus ? kIbusUsEngine
                                           : "";
}

ImDirectInput::ImDirectInput(InputMethodPresence& presence, std::string recordPath)
    : presence_(presence), recordPath_(recordPath.empty() ? RecordPath() : recordPath) {}

ImDirectInput::~ImDirectInput() {
    Restore();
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
    std::ifstream file(recordPath_);
    std::string kindName, state, direct;
    if (!std::getline(file, kindName) || !std::getline(file, state)) return;
    const InputMethodKind kind = KindNamed(kindName);
    if (!std::getline(file, direct) || direct.empty()) direct = DirectInputState(kind);
    file.close();
    const InputMethodReading now = presence_.Read();
    // A user who has switched since then keeps what they chose.
    if (now.kind == kind && now.state == direct) presence_.SetState(kind, state);
    std::remove(recordPath_.c_str());
}

bool ImDirectInput::Switch(const InputMethodReading& reading) {
    if (!reading.converting) return true;
    const std::string direct = DirectStateFor(reading);
    WriteRecord(recordPath_, reading.kind, reading.state, direct);
    switchedKind_ = reading.kind;
    switchedFrom_ = reading.state;
    presence_.SetState(reading.kind, direct);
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
    if (switchedKind_ == InputMethodKind::Absent) return;
    presence_.SetState(switchedKind_, switchedFrom_);
    switchedKind_ = InputMethodKind::Absent;
    std::remove(recordPath_.c_str());
}

}  // namespace vantrel
