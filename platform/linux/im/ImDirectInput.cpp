// ImDirectInput: the record is written before the switch and removed after the way back.
#include "ImDirectInput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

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
void WriteRecord(const std::string& path, InputMethodKind kind, const std::string& state) {
    const std::string partial = path + ".new";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << KindName(kind) << '\n' << state << '\n';
        if (!file) return;
    }
    std::rename(partial.c_str(), path.c_str());
}

}  // namespace

std::string DirectInputState(InputMethodKind kind) {
    // libpinyin and the other Chinese engines of IBus type on a US layout.
    return kind == InputMethodKind::Fcitx5 ? "1"
           : kind == InputMethodKind::IBus ? "xkb:us::eng"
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
    std::string kindName, state;
    if (!std::getline(file, kindName) || !std::getline(file, state)) return;
    file.close();
    const InputMethodKind kind = KindNamed(kindName);
    const InputMethodReading now = presence_.Read();
    // A user who has switched since then keeps what they chose.
    if (now.kind == kind && now.state == DirectInputState(kind)) presence_.SetState(kind, state);
    std::remove(recordPath_.c_str());
}

bool ImDirectInput::Switch(const InputMethodReading& reading) {
    if (!reading.converting) return true;
    const std::string direct = DirectInputState(reading.kind);
    WriteRecord(recordPath_, reading.kind, reading.state);
    switchedKind_ = reading.kind;
    switchedFrom_ = reading.state;
    presence_.SetState(reading.kind, direct);
    return !presence_.Read().converting;
}

void ImDirectInput::Restore() {
    if (switchedKind_ == InputMethodKind::Absent) return;
    presence_.SetState(switchedKind_, switchedFrom_);
    switchedKind_ = InputMethodKind::Absent;
    std::remove(recordPath_.c_str());
}

}  // namespace vantrel
