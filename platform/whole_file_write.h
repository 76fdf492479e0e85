// Writing a whole file (a saved configuration, config.ini) as a plain open for writing would
// treat it: the user's rights decide, a symbolic link keeps pointing where it did, a new file
// gets 0666 less the umask, an existing one keeps its mode, owner, extended attributes and hard
// links. Where the folder allows it, the text goes to a new file that takes the old one's place
// only once it is on the disk, so a failed write or a crash never leaves half a file there.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class WholeFileWrite {
    Written,      // the bytes are in the file, file and folder synced
    CannotOpen,   // a plain open for writing would fail: no right, no folder, a folder there
    WriteFailed,  // writing or syncing failed (a full disk); the old text stays where it can
};

WholeFileWrite WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace platform
