/*
 * Creates each kind with a single system call and reports its success, while OddFiles and
 * OddFileName supply the cases and labels for test tables.
 */
#include "tests/support/odd_files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

const std::vector<OddFile>& OddFiles() {
    static const std::vector<OddFile> all = {OddFile::kFolder, OddFile::kFifo, OddFile::kDevice};
    return all;
}

const char* OddFileName(OddFile kind) {
    switch (kind) {
        case OddFile::kFolder:
            return "Folder";
        case OddFile::kFifo:
            return "Fifo";
        case OddFile::kDevice:
            return "Device";
    }
    return "?";
}

bool MakeOddFile(OddFile kind, const std::string& path) {
    switch (kind) {
        case OddFile::kFolder:
            return mkdir(path.c_str(), 0755) == 0;
        case OddFile::kFifo:
            return mkfifo(path.c_str(), 0644) == 0;
        case OddFile::kDevice:
            // A link to an existing device, since creating a device node takes privileges; opening
            // the path follows it.
            return symlink("/dev/zero", path.c_str()) == 0;
    }
    return false;
}

}  // namespace testsupport
