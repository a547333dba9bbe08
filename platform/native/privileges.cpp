// SPDX-License-Identifier: MIT
#include "platform/native/privileges.h"

#include <sys/capability.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorpelt {
namespace {

bool clear_capabilities(std::string& error) {
    cap_t none = cap_init();
    if (none == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool cleared = cap_set_proc(none) == 0;
    const int err = errno;
    cap_free(none);
    if (!cleared) {
        error = std::string("clearing the capabilities: ") + std::strerror(err);
        return false;
    }
    // The ambient set is not part of cap_set_proc's sets. A kernel that predates it has
    // none to clear.
    if (cap_reset_ambient() != 0 && errno != EINVAL) {
        error = std::string("clearing the ambient capabilities: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool drop_privileges(std::string& error) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (uid == 0) return true;
    // The group first: without root the group could no longer be changed.
    if (setresgid(gid, gid, gid) != 0) {
        error = std::string("setting the group: ") + std::strerror(errno);
        return false;
    }
    if (setresuid(uid, uid, uid) != 0) {
        error = std::string("setting the user: ") + std::strerror(errno);
        return false;
    }
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    if (getresuid(&real, &effective, &saved) != 0 || real != uid || effective != uid ||
        saved != uid) {
        error = "the user ids did not change";
        return false;
    }
    return clear_capabilities(error);
}

bool has_rawio() {
    cap_t caps = cap_get_proc();
    if (caps == nullptr) return false;
    cap_flag_value_t value = CAP_CLEAR;
    const bool got = cap_get_flag(caps, CAP_SYS_RAWIO, CAP_EFFECTIVE, &value) == 0;
    cap_free(caps);
    return got && value == CAP_SET;
}

}  // namespace vorpelt
