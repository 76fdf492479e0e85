#include "platform/file_takeover.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {
namespace {

bool AttributeNames(int fd, std::vector<std::string>* names) {
    names->clear();
    const ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = flistxattr(fd, list.data(), list.size());
    if (got < 0) return false;
    list.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names->push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return true;
}

bool AttributeValue(int fd, const std::string& name, std::string* value) {
    const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value->assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = fgetxattr(fd, name.c_str(), value->data(), value->size());
    if (got < 0) return false;
    value->resize(static_cast<std::size_t>(got));
    return true;
}

// The new file gets exactly the old one's extended attributes (its access list among them):
// what the folder's defaults gave it goes, what the old file had comes.
bool CopyAttributes(int from, int to) {
    std::vector<std::string> had;
    std::vector<std::string> got;
    if (!AttributeNames(from, &had) || !AttributeNames(to, &got)) return false;
    for (const std::string& name : got) {
        if (std::find(had.begin(), had.end(), name) == had.end() &&
            fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    std::string value;
    std::string now;
    for (const std::string& name : had) {
        if (!AttributeValue(from, name, &value)) return false;
        if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 &&
            !(AttributeValue(to, name, &now) && now == value)) {
            return false;
        }
    }
    return true;
}

// The file flags (no-copy-on-write, no-dump and the like), where the file system has them.
bool CopyFlags(int from, int to) {
    int had = 0;
    int got = 0;
    if (ioctl(from, FS_IOC_GETFLAGS, &had) != 0) return true;
    if (ioctl(to, FS_IOC_GETFLAGS, &got) != 0) return false;
    if (had == got) return true;
    return ioctl(to, FS_IOC_SETFLAGS, &had) == 0 && ioctl(to, FS_IOC_GETFLAGS, &got) == 0 &&
           had == got;
}

}  // namespace

bool TakeOverFile(int from, const struct stat& old, int to) {
    struct stat now {};
    if (fstat(to, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        fchown(to, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    if (!CopyAttributes(from, to) || fchmod(to, old.st_mode & 07777) != 0) return false;
    if (!CopyFlags(from, to) || fstat(to, &now) != 0) return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

}  // namespace platform
