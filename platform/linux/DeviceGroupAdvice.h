// What a user can do when a serial device refuses them: the device's group and how to join it.
#pragma once

#include <string>

namespace vantrel {

// What is known about the device and the user when opening it failed with EACCES.
struct DeviceAccess {
    std::string device;              // the device itself, links followed
    std::string group;               // its group's name; empty if the device has no usable group
    std::string user;                // the name of the user running the program
    bool groupCanReadWrite = false;  // the group's permission bits allow reading and writing
    bool memberInDatabase = false;   // /etc/group (or NSS) lists the user in the group
};

// Reads the device's owner group and mode and the user's memberships.
DeviceAccess QueryDeviceAccess(const std::string& path);

// One or two sentences to follow "Permission denied".
std::string DeviceGroupAdvice(const DeviceAccess& access);

}  // namespace vantrel
