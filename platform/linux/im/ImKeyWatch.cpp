// ImKeyWatch: an eavesdropping match on the key calls of both input methods and on all answers.
#include "ImKeyWatch.h"

#include <dbus/dbus.h>

#include <poll.h>

#include <algorithm>
#include <cstring>

#include "DbusConnection.h"
#include "ImTrace.h"

namespace vantrel {
namespace {

// Fcitx 5's input contexts take keys as ProcessKeyEvent or ProcessKeyEventBatch, IBus's as
// ProcessKeyEvent.
bool IsContextCall(DBusMessage* message) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return false;
    const char* interface = dbus_message_get_interface(message);
    return interface != nullptr &&
           (std::strcmp(interface, "org.fcitx.Fcitx.InputContext1") == 0 ||
            std::strcmp(interface, "org.freedesktop.IBus.InputContext") == 0);
}

bool IsKeyCall(DBusMessage* message) {
    const char* member = dbus_message_get_member(message);
    return member != nullptr && std::strncmp(member, "ProcessKeyEvent", 15) == 0;
}

// A modifier's own key event: a desktop that is handed key symbols presses the ones a symbol needs
// on its layout itself.
bool IsModifier(dbus_uint32_t keysym) {
    return (keysym >= 0xffe1 && keysym <= 0xffee) || (keysym >= 0xfe01 && keysym <= 0xfe13) ||
           keysym == 0xff7e;
}

// Both take the key symbol, the key code and the modifier state first; IBus marks a release in
// the state (bit 30), Fcitx 5 in a fourth argument.
ImKeyWatch::Call ReadKeyCall(DBusMessage* message, const char* sender) {
    dbus_uint32_t keysym = 0, keycode = 0, state = 0;
    dbus_bool_t release = FALSE;
    DBusMessageIter args;
    dbus_uint32_t* fields[] = {&keysym, &keycode, &state};
    if (dbus_message_iter_init(message, &args)) {
        for (dbus_uint32_t* field : fields) {
            if (dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32) break;
            dbus_message_iter_get_basic(&args, field);
            dbus_message_iter_next(&args);
        }
        if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_BOOLEAN) {
            dbus_message_iter_get_basic(&args, &release);
        }
    }
    const bool press = release == FALSE && (state & (1u << 30)) == 0;
    ImTrace::Line("watch: key call %s #%u keysym 0x%x code %u state 0x%x%s", sender,
                  dbus_message_get_serial(message), keysym, keycode, state,
                  press ? "" : " (release)");
    return {press, IsModifier(keysym)};
}

// The key calls of both input methods and every answer; only while a reading is typed.
const char* const kRules[] = {
    "type='method_call',interface='org.fcitx.Fcitx.InputContext1',eavesdrop='true'",
    "type='method_call',interface='org.freedesktop.IBus.InputContext',eavesdrop='true'",
    "type='method_return',eavesdrop='true'", "type='error',eavesdrop='true'"};

}  // namespace

ImKeyWatch::ImKeyWatch(const std::string& address)
    : address_(address), bus_(std::make_unique<DbusConnection>(address)) {}

void ImKeyWatch::Start() {
    if (!bus_->Connected()) return;
    Take(0);
    pending_.clear();
    const std::size_t count = sizeof kRules / sizeof kRules[0];
    for (std::size_t i = 0; i < count; ++i) bus_->AddMatch(kRules[i], i + 1 == count);
}

void ImKeyWatch::Stop() {
    if (!bus_->Connected()) return;
    for (const char* rule : kRules) bus_->RemoveMatch(rule);
    dbus_connection_flush(bus_->get());
    Take(0);
}

ImKeyWatch::~ImKeyWatch() = default;

bool ImKeyWatch::Listening() const {
    return bus_->Connected();
}

void ImKeyWatch::AlsoCount(int descriptor, std::function<std::uint64_t()> take) {
    otherDescriptor_ = descriptor;
    takeOther_ = std::move(take);
}

// Both ways at once: an answer on either ends the wait.
void ImKeyWatch::WaitForEither(int timeoutMs) {
    int busDescriptor = -1;
    dbus_connection_get_unix_fd(bus_->get(), &busDescriptor);
    pollfd both[] = {{busDescriptor, POLLIN, 0}, {otherDescriptor_, POLLIN, 0}};
    poll(both, 2, timeoutMs);
    dbus_connection_read_write(bus_->get(), 0);
}

void ImKeyWatch::Take(int timeoutMs) {
    if (!bus_->Connected()) return;
    if (takeOther_) {
        const std::uint64_t other = takeOther_();
        answered_ += other;
        WaitForEither(other == 0 ? timeoutMs : 0);
        answered_ += takeOther_();
    } else {
        dbus_connection_read_write(bus_->get(), timeoutMs);
    }
    while (DBusMessage* message = dbus_connection_pop_message(bus_->get())) {
        const char* sender = dbus_message_get_sender(message);
        const char* destination = dbus_message_get_destination(message);
        if (IsContextCall(message) && sender != nullptr) {
            if (IsKeyCall(message)) {
                pending_.emplace(std::make_pair(sender, dbus_message_get_serial(message)),
                                 ReadKeyCall(message, sender));
                keySenders_.insert(sender);
            } else if (keySenders_.count(sender) != 0) {
                ImTrace::Line("watch: follow-up %s from %s", dbus_message_get_member(message),
                              sender);
                ++followUps_;
            }
        } else if (destination != nullptr && !pending_.empty()) {
            const int type = dbus_message_get_type(message);
            if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
                TakeAnswer(destination, dbus_message_get_reply_serial(message));
            }
        }
        dbus_message_unref(message);
    }
}

// The window acts on a press once it has the answer, so only its calls after that answer are signs
// of having taken that press: one made later for the character before (GTK 4 makes two, the
// second at times after the next key went out) would otherwise stand for the one just sent.
void ImKeyWatch::TakeAnswer(const char* destination, std::uint32_t serial) {
    const auto call = pending_.find({destination, serial});
    if (call == pending_.end()) return;
    ImTrace::Line("watch: answer to %s #%u", destination, serial);
    if (call->second.press) followUps_ = 0;
    if (!call->second.modifier) ++answeredKeys_;
    pending_.erase(call);
    ++answered_;
}

std::uint64_t ImKeyWatch::Answered(Counted counted) {
    Take(0);
    return counted == Counted::AllKeys ? answered_ : answeredKeys_;
}

std::uint64_t ImKeyWatch::Unanswered(Counted counted) {
    Take(0);
    if (counted == Counted::AllKeys) return pending_.size();
    return std::count_if(pending_.begin(), pending_.end(),
                         [](const auto& call) { return !call.second.modifier; });
}

std::uint64_t ImKeyWatch::FollowUps() {
    Take(0);
    return followUps_;
}

bool ImKeyWatch::WaitForAnswered(std::uint64_t count,
                                 std::chrono::steady_clock::time_point deadline, Counted counted) {
    return WaitFor(counted == Counted::AllKeys ? answered_ : answeredKeys_, count, deadline);
}

bool ImKeyWatch::WaitForFollowUps(std::uint64_t count,
                                  std::chrono::steady_clock::time_point deadline) {
    return WaitFor(followUps_, count, deadline);
}

bool ImKeyWatch::WaitFor(const std::uint64_t& counter, std::uint64_t count,
                         std::chrono::steady_clock::time_point deadline) {
    Take(0);
    while (counter < count && bus_->Connected()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        Take(static_cast<int>(left.count()));
    }
    return counter >= count;
}

}  // namespace vantrel
