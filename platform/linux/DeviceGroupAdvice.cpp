// A refused serial device: which group grants it, whether the user is in it, and what to do.
#include "DeviceGroupAdvice.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vantrel {
namespace {

// Looks up who may use a serial device and turns the answer into one sentence of advice.
// QueryDeviceAccess fills a DeviceAccess from the file system and the user and group databases,
// and DeviceGroupAdvice only words it, assuming that access was already refused.
bool UserListedInGroup(const char* user, gid_t primary, gid_t group) {
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    while (getgrouplist(user, primary, groups.data(), &count) < 0) {
        // On a short buffer getgrouplist stores the needed count. If that is no larger than the
        // buffer, retrying could loop forever, so the user counts as not listed.
        if (count <= static_cast<int>(groups.size())) return false;
        groups.resize(static_cast<std::size_t>(count));
    }
    return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

}  // namespace

DeviceAccess QueryDeviceAccess(const std::string& path) {
    DeviceAccess access;
    // Follows links, so the advice names the real device; a path that cannot be resolved is used
    // as given.
    char* resolved = ::realpath(path.c_str(), nullptr);
    access.device = resolved != nullptr ? resolved : path;
    std::free(resolved);

    struct stat st {};
    // The group stays unset here, which leads to the "no group access" wording.
    if (::stat(access.device.c_str(), &st) != 0) return access;
    access.groupCanReadWrite = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (const struct group* g = ::getgrgid(st.st_gid)) access.group = g->gr_name;

    if (const struct passwd* pw = ::getpwuid(::geteuid())) {
        access.user = pw->pw_name;
        access.memberInDatabase = UserListedInGroup(pw->pw_name, pw->pw_gid, st.st_gid);
    }
    return access;
}

std::string DeviceGroupAdvice(const DeviceAccess& a) {
    if (a.group.empty() || !a.groupCanReadWrite) {
        return a.device + " grants no group access; ask the administrator to allow it for you.";
    }
    const std::string quotedGroup = "\"" + a.group + "\"";
    const std::string head = a.device + " belongs to the group " + quotedGroup + ". ";
    if (a.memberInDatabase) {
        // Group lists are fixed at log-in: a member added since then still lacks the group.
        return head + "You were added to it after this session began: log out and in again.";
    }
    // "$USER" is left for the shell to fill in when the command is run.
    const std::string user = a.user.empty() ? "$USER" : a.user;
    return head + "Join it with \"sudo adduser " + user + " " + a.group +
           "\" (or ask the administrator), then log out and in again.";
}

}  // namespace vantrel
