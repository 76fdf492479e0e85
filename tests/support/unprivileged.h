// Parts of a test that must run without the superuser's rights (the suite runs as root, whom
// file rights do not bind): as user and group 65534, which owns nothing here.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

// Whether this process may hand files to other users (and so set up the cases below).
bool IsSuperuser();

// Runs body in a child process with the given umask, as the unprivileged user without
// supplementary groups (or, when not unprivileged, as this process's user), and returns what
// body returned (0 to 99); -1 when the child could not give up its rights or did not end
// normally.
int RunInChild(const std::function<int()>& body, mode_t umask, bool unprivileged = true);

// While it lives, this thread's file accesses are checked as the unprivileged user's (the
// superuser's file rights are dropped with them): for code that must run on the calling thread,
// such as the window's.
class ScopedUnprivilegedFiles {
  public:
    ScopedUnprivilegedFiles();
    ~ScopedUnprivilegedFiles();
    ScopedUnprivilegedFiles(const ScopedUnprivilegedFiles&) = delete;
    ScopedUnprivilegedFiles& operator=(const ScopedUnprivilegedFiles&) = delete;

  private:
    uid_t savedUser_;
    gid_t savedGroup_;
};

// Gives the file or folder at path to the user and group and sets its mode; false when the
// system would not.
bool Own(const std::string& path, uid_t user, gid_t group, mode_t mode);

}  // namespace testsupport
