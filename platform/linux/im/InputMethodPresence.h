// Which input method sits between the key sink and the focused window, and its state there.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class DbusConnection;

enum class InputMethodKind { Absent, Fcitx5, IBus };

struct InputMethodReading {
    InputMethodKind kind = InputMethodKind::Absent;
    // Fcitx 5: the focused context's state "0" (closed), "1" (direct input), "2" (active);
    // IBus: the global engine's name ("xkb:us::eng", "libpinyin").
    std::string state;
    // Letters typed now may be turned into other text.
    bool converting = false;
    // It runs but did not say its state in time (a machine too busy to run it): not known.
    bool unanswered = false;
    // The bus on which the applications hand their keys to the input method.
    std::string keyBusAddress;
};

class InputMethodPresence {
  public:
    // For the X display `display` ($DISPLAY's form; empty: $DISPLAY, else the Wayland socket of
    // $WAYLAND_DISPLAY). Opens nothing yet.
    explicit InputMethodPresence(std::string display);
    ~InputMethodPresence();
    InputMethodPresence(const InputMethodPresence&) = delete;
    InputMethodPresence& operator=(const InputMethodPresence&) = delete;

    // Cheap enough per reading: whether Fcitx 5 runs is kept from the bus's announcements of its
    // name, IBus's address from its file while that stays the same; only a running input method
    // costs a round trip, for its state.
    InputMethodReading Read();

    // The names of the engines the running IBus has (empty without one): "xkb:de::deu", ...
    std::vector<std::string> IbusEngineNames();
    // The object path of the input context IBus serves now (its own stand-in where no
    // application's has the focus); empty without an answer.
    std::string IbusFocusedContext();

    // Puts the focused input context of the running `kind` into `state` as Read() gives it
    // (Fcitx 5: "1" deactivates, "2" activates; IBus: the engine of that name). False when the
    // input method did not answer or refused.
    bool SetState(InputMethodKind kind, const std::string& state);

  private:
    bool FcitxRuns();
    InputMethodReading ReadFcitx();
    InputMethodReading ReadIbus();
    std::string IbusAddressNow();
    DbusConnection* IbusBus();
    bool CallAndWait(DbusConnection* bus, const char* destination, const char* path,
                     const char* interface, const char* method, const char* argument);

    std::string display_;
    std::string sessionAddress_;
    std::unique_ptr<DbusConnection> session_;
    bool fcitxOwned_ = false;
    std::unique_ptr<DbusConnection> ibus_;
    std::string ibusAddress_;
    std::string ibusFile_;
    long long ibusFileStamp_ = -1;
};

}  // namespace vantrel
