// The lock file that Linux serial programs share to keep off a line in use: "LCK..<name>" in a
// lock folder (/var/lock), holding the owner's process id as ten characters, right-aligned, and a
// line feed. Another program that takes one (minicom, picocom, screen, a modem daemon) is seen
// through it, and it sees us.
#pragma once

#include <string>

namespace serial {

class PortLockFile {
  public:
    static constexpr const char* kDefaultFolder = "/var/lock";

    enum class Outcome {
        Taken,        // the file is ours until Release
        HeldByOther,  // a live process holds the line
        NotKept,      // no file could be written (no folder, no right): nobody is seen to hold it
    };

    PortLockFile() = default;
    ~PortLockFile() { Release(); }
    PortLockFile(const PortLockFile&) = delete;
    PortLockFile& operator=(const PortLockFile&) = delete;

    // The file name for a device. A device below /dev is named by its path there, '/' given as
    // '_' (/dev/pts/3: "LCK..pts_3"; /dev/ttyUSB0: "LCK..ttyUSB0"), after symbolic links are
    // followed, so /dev/serial/by-id/... and /dev/ttyUSB0 share one lock; a device elsewhere by
    // its last path component, as the other programs name it.
    static std::string FileName(const std::string& devicePath);

    // Takes the lock of the device in folder. A file left by a process that has ended, or one
    // that names no process, is removed and taken over. A file that names this very process
    // counts as held: another opening in this program holds the line.
    Outcome Take(const std::string& folder, const std::string& devicePath);
    // Removes the file taken, unless another program has put its own in its place.
    void Release();

    // The file taken; empty when none is held.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace serial
