// A private libdbus connection to one bus address, closed with the object.
#pragma once

#include <chrono>
#include <string>

typedef struct DBusConnection DBusConnection;
typedef struct DBusMessage DBusMessage;

namespace vantrel {

class DbusConnection {
  public:
    // Connects and registers on `address`; Connected() tells whether that worked. Never
    // autolaunches a bus.
    explicit DbusConnection(const std::string& address);
    ~DbusConnection();
    DbusConnection(const DbusConnection&) = delete;
    DbusConnection& operator=(const DbusConnection&) = delete;

    bool Connected() const;
    DBusConnection* get() const { return connection_; }

    // Calls `method` and gives its reply (nullptr on an error or after `timeout`); the caller
    // unrefs the reply.
    DBusMessage* Call(DBusMessage* method, std::chrono::milliseconds timeout);
    // Whether the last Call got no answer at all in its time (not an error answer).
    bool LastCallUnanswered() const { return lastUnanswered_; }
    // Whether `name` has an owner on this bus.
    bool NameHasOwner(const std::string& name, std::chrono::milliseconds timeout);
    // Adds a match rule; `wait`: returns once the bus has it (and every rule sent before it).
    void AddMatch(const std::string& rule, bool wait = false);
    // Removes a match rule without waiting for the bus's answer.
    void RemoveMatch(const std::string& rule);

  private:
    DBusConnection* connection_ = nullptr;
    bool lastUnanswered_ = false;
};

}  // namespace vantrel
