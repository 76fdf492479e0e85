/*
 * Sheds the superuser's rights for part of a test, for good in a forked child or for a while on
 * the calling thread, and hands files to other owners.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool IsSuperuser() {
    return geteuid() == 0;
}

int RunInChild(const std::function<int()>& body, mode_t umask, bool unprivileged) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::umask(umask);
        // The groups go first, because after setuid the process may no longer change them.
        if (unprivileged && IsSuperuser() &&
            (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
             setuid(kUnprivilegedUser) != 0)) {
            _exit(100);
        }
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    const int code = WEXITSTATUS(status);
    // Codes from 100 up count as failure: 100 from the child gives -1, while 99 passes through.
    return code >= 100 ? -1 : code;
}

ScopedUnprivilegedFiles::ScopedUnprivilegedFiles() : savedUser_(geteuid()), savedGroup_(getegid()) {
    setfsgid(kUnprivilegedGroup);
    setfsuid(kUnprivilegedUser);
}

ScopedUnprivilegedFiles::~ScopedUnprivilegedFiles() {
    setfsuid(savedUser_);
    setfsgid(savedGroup_);
}

bool Own(const std::string& path, uid_t user, gid_t group, mode_t mode) {
    // The mode is set last, because a change of owner can clear the set-id bits.
    return lchown(path.c_str(), user, group) == 0 && chmod(path.c_str(), mode) == 0;
}

}  // namespace testsupport
