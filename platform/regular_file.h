// Reading the tool's own small files (config.ini, Language.ini, Help.txt). Only a regular file
// counts: a folder, a FIFO or a device of that name is treated as missing, and opening one never
// blocks (a FIFO without a writer would otherwise hold the caller for ever).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace platform {

// Why a file was or was not read.
enum class FileRead {
    Read,
    Missing,   // no file of that name (or a folder on the way is missing)
    NoRight,   // the user may not read it
    NotAFile,  // a folder, a device, a pipe or a socket
    Failed,    // reading failed, or no memory for it
};

// The first maxBytes bytes of the file at path into *text (empty unless Read). With info, the
// file's status as it was opened goes there.
FileRead ReadRegularFileFor(const std::string& path, std::size_t maxBytes, std::string* text,
                            struct stat* info = nullptr);

// The same, true only when the file was read.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* text,
                     struct stat* info = nullptr);

}  // namespace platform
