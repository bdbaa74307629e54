// InputMethodPresence: Fcitx 5's controller on the session bus, IBus's daemon on its own bus.
#include "InputMethodPresence.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "DbusConnection.h"
#include "IbusAddress.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// The bus itself answers at once.
constexpr auto kAnswerBound = 200ms;
// An input method that runs but is slow to answer (a busy machine, a process swapped out) is
// still the one the keys pass through: typed before its state is known, a reading could go into
// pinyin. It is waited for as long as a switch may take.
constexpr auto kStateBound = 2000ms;
// A switch of IBus's engine may wait for the engine's process to start.
constexpr auto kSwitchBound = 2000ms;
constexpr const char* kFcitxName = "org.fcitx.Fcitx5";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string ConfigHome() {
    const std::string set = Environment("XDG_CONFIG_HOME");
    return !set.empty() ? set : Environment("HOME") + "/.config";
}

long long FileStamp(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// Fcitx 5's Controller1.State() for the focused input context; -1 without an answer.
int FcitxState(DbusConnection& bus) {
    DBusMessage* method = dbus_message_new_method_call(kFcitxName, "/controller",
                                                       "org.fcitx.Fcitx.Controller1", "State");
    DBusMessage* reply = bus.Call(method, kStateBound);
    dbus_message_unref(method);
    dbus_int32_t state = -1;
    if (reply != nullptr) {
        if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_INT32, &state, DBUS_TYPE_INVALID)) {
            state = -1;
        }
        dbus_message_unref(reply);
    }
    return state;
}

// What however many variants hold.
DBusMessageIter Unwrapped(DBusMessageIter value) {
    while (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT) {
        DBusMessageIter inner;
        dbus_message_iter_recurse(&value, &inner);
        value = inner;
    }
    return value;
}

// The name in an IBus engine description: (type name, attachments, name, ...), inside however
// many variants hold it.
std::string EngineNameAt(DBusMessageIter description) {
    description = Unwrapped(description);
    if (dbus_message_iter_get_arg_type(&description) != DBUS_TYPE_STRUCT) return {};
    DBusMessageIter field;
    dbus_message_iter_recurse(&description, &field);
    for (int skip = 0; skip < 2; ++skip) {
        if (!dbus_message_iter_next(&field)) return {};
    }
    if (dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_STRING) return {};
    const char* name = nullptr;
    dbus_message_iter_get_basic(&field, &name);
    return name != nullptr ? name : "";
}

// The reply to Properties.Get of one of IBus's properties; nullptr without an answer.
DBusMessage* IbusProperty(DbusConnection& bus, const char* property) {
    DBusMessage* method = dbus_message_new_method_call(
        "org.freedesktop.IBus", "/org/freedesktop/IBus", "org.freedesktop.DBus.Properties", "Get");
    const char* interface = "org.freedesktop.IBus";
    dbus_message_append_args(method, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    DBusMessage* reply = bus.Call(method, kStateBound);
    dbus_message_unref(method);
    return reply;
}

std::string IbusGlobalEngine(DbusConnection& bus) {
    DBusMessage* reply = IbusProperty(bus, "GlobalEngine");
    if (reply == nullptr) return {};
    DBusMessageIter value;
    std::string name;
    if (dbus_message_iter_init(reply, &value)) name = EngineNameAt(value);
    dbus_message_unref(reply);
    return name;
}

// The names in the Engines property: a variant holding an array of descriptions.
std::vector<std::string> IbusEngines(DbusConnection& bus) {
    std::vector<std::string> names;
    DBusMessage* reply = IbusProperty(bus, "Engines");
    if (reply == nullptr) return names;
    DBusMessageIter value, array, item;
    if (dbus_message_iter_init(reply, &value) &&
        dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&value, &array);
        if (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_ARRAY) {
            for (dbus_message_iter_recurse(&array, &item);
                 dbus_message_iter_get_arg_type(&item) != DBUS_TYPE_INVALID;
                 dbus_message_iter_next(&item)) {
                names.push_back(EngineNameAt(item));
            }
        }
    }
    dbus_message_unref(reply);
    return names;
}

}  // namespace

InputMethodPresence::InputMethodPresence(std::string display)
    : display_(std::move(display)), sessionAddress_(Environment("DBUS_SESSION_BUS_ADDRESS")) {
    if (display_.empty()) display_ = Environment("DISPLAY");
    // Without Xwayland, IBus names its address file after the Wayland socket.
    if (display_.empty()) display_ = Environment("WAYLAND_DISPLAY");
}

InputMethodPresence::~InputMethodPresence() = default;

InputMethodReading InputMethodPresence::Read() {
    if (FcitxRuns()) return ReadFcitx();
    return ReadIbus();
}

// The session bus tells of every change of the name's owner once asked to; until one comes the
// last answer holds.
bool InputMethodPresence::FcitxRuns() {
    if (session_ == nullptr && !sessionAddress_.empty()) {
        session_ = std::make_unique<DbusConnection>(sessionAddress_);
        session_->AddMatch(std::string("type='signal',sender='org.freedesktop.DBus',"
                                       "member='NameOwnerChanged',arg0='") +
                           kFcitxName + "'");
        fcitxOwned_ = session_->NameHasOwner(kFcitxName, kAnswerBound);
    }
    if (session_ == nullptr || !session_->Connected()) return false;
    dbus_connection_read_write(session_->get(), 0);
    bool changed = false;
    while (DBusMessage* message = dbus_connection_pop_message(session_->get())) {
        changed |= dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged");
        dbus_message_unref(message);
    }
    if (changed) fcitxOwned_ = session_->NameHasOwner(kFcitxName, kAnswerBound);
    return fcitxOwned_;
}

InputMethodReading InputMethodPresence::ReadFcitx() {
    InputMethodReading reading;
    reading.kind = InputMethodKind::Fcitx5;
    const int state = FcitxState(*session_);
    reading.state = std::to_string(state);
    reading.converting = state == 2;
    reading.unanswered = state == -1 && session_->LastCallUnanswered();
    reading.keyBusAddress = sessionAddress_;
    return reading;
}

// The address file is rewritten at each start of the daemon; while it stays the same, so does
// the connection.
std::string InputMethodPresence::IbusAddressNow() {
    const std::string file = IbusAddressFile(display_, ConfigHome());
    const long long stamp = FileStamp(file);
    if (file != ibusFile_ || stamp != ibusFileStamp_) {
        ibusFile_ = file;
        ibusFileStamp_ = stamp;
        ibusAddress_ = IbusAddress(display_, ConfigHome());
        ibus_.reset();
    }
    return ibusAddress_;
}

InputMethodReading InputMethodPresence::ReadIbus() {
    InputMethodReading reading;
    DbusConnection* bus = IbusBus();
    if (bus == nullptr) return reading;
    reading.kind = InputMethodKind::IBus;
    reading.state = IbusGlobalEngine(*bus);
    reading.unanswered = reading.state.empty() && bus->LastCallUnanswered();
    reading.converting = !reading.state.empty() && reading.state.rfind("xkb:", 0) != 0;
    reading.keyBusAddress = ibusAddress_;
    return reading;
}

DbusConnection* InputMethodPresence::IbusBus() {
    const std::string address = IbusAddressNow();
    if (address.empty()) return nullptr;
    if (ibus_ == nullptr || !ibus_->Connected()) ibus_ = std::make_unique<DbusConnection>(address);
    return ibus_->Connected() ? ibus_.get() : nullptr;
}

std::string InputMethodPresence::IbusFocusedContext() {
    DbusConnection* bus = IbusBus();
    DBusMessage* reply = bus != nullptr ? IbusProperty(*bus, "CurrentInputContext") : nullptr;
    if (reply == nullptr) return {};
    std::string path;
    DBusMessageIter value;
    if (dbus_message_iter_init(reply, &value)) {
        value = Unwrapped(value);
        const char* text = nullptr;
        if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_OBJECT_PATH) {
            dbus_message_iter_get_basic(&value, &text);
        }
        if (text != nullptr) path = text;
    }
    dbus_message_unref(reply);
    return path;
}

std::vector<std::string> InputMethodPresence::IbusEngineNames() {
    DbusConnection* bus = IbusBus();
    return bus != nullptr ? IbusEngines(*bus) : std::vector<std::string>{};
}

bool InputMethodPresence::SetState(InputMethodKind kind, const std::string& state) {
    if (kind == InputMethodKind::Fcitx5 && (state == "1" || state == "2")) {
        return CallAndWait(session_.get(), kFcitxName, "/controller", "org.fcitx.Fcitx.Controller1",
                           state == "2" ? "Activate" : "Deactivate", nullptr);
    }
    if (kind == InputMethodKind::IBus && !state.empty()) {
        return CallAndWait(ibus_.get(), "org.freedesktop.IBus", "/org/freedesktop/IBus",
                           "org.freedesktop.IBus", "SetGlobalEngine", state.c_str());
    }
    return false;
}

// The methods return nothing, but the call waits for that empty answer: the state has changed
// when it returns.
bool InputMethodPresence::CallAndWait(DbusConnection* bus, const char* destination,
                                      const char* path, const char* interface, const char* method,
                                      const char* argument) {
    if (bus == nullptr) return false;
    DBusMessage* call = dbus_message_new_method_call(destination, path, interface, method);
    if (argument != nullptr) {
        dbus_message_append_args(call, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
    }
    DBusMessage* reply = bus->Call(call, kSwitchBound);
    dbus_message_unref(call);
    const bool done =
        reply != nullptr && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
    if (reply != nullptr) dbus_message_unref(reply);
    return done;
}

}  // namespace vantrel
