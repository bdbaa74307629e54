// DbusConnection: private connections, so closing one never touches a shared one of the process.
#include "DbusConnection.h"

#include <dbus/dbus.h>

namespace vantrel {

DbusConnection::DbusConnection(const std::string& address) {
    if (address.empty()) return;
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ != nullptr && !dbus_bus_register(connection_, &error)) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
        connection_ = nullptr;
    }
    dbus_error_free(&error);
    // A lost bus must not end the program.
    if (connection_ != nullptr) dbus_connection_set_exit_on_disconnect(connection_, FALSE);
}

DbusConnection::~DbusConnection() {
    if (connection_ == nullptr) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

bool DbusConnection::Connected() const {
    return connection_ != nullptr && dbus_connection_get_is_connected(connection_);
}

DBusMessage* DbusConnection::Call(DBusMessage* method, std::chrono::milliseconds timeout) {
    if (!Connected() || method == nullptr) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(
        connection_, method, static_cast<int>(timeout.count()), &error);
    lastUnanswered_ = reply == nullptr && dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY);
    dbus_error_free(&error);
    return reply;
}

bool DbusConnection::NameHasOwner(const std::string& name, std::chrono::milliseconds timeout) {
    DBusMessage* method = dbus_message_new_method_call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner");
    const char* text = name.c_str();
    dbus_message_append_args(method, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(method, timeout);
    dbus_message_unref(method);
    dbus_bool_t owned = FALSE;
    if (reply != nullptr) {
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID);
        dbus_message_unref(reply);
    }
    return owned;
}

void DbusConnection::AddMatch(const std::string& rule, bool wait) {
    if (!Connected()) return;
    if (!wait) {
        dbus_bus_add_match(connection_, rule.c_str(), nullptr);
        return;
    }
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_add_match(connection_, rule.c_str(), &error);
    dbus_error_free(&error);
}

void DbusConnection::RemoveMatch(const std::string& rule) {
    if (Connected()) dbus_bus_remove_match(connection_, rule.c_str(), nullptr);
}

}  // namespace vantrel
