// Reading the tool's own small files (config.ini, Language.ini, Help.txt). Only a regular file
// counts: a folder, a FIFO or a device of that name is treated as missing, and opening one never
// blocks (a FIFO without a writer would otherwise hold the caller for ever).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace platform {

// The first maxBytes bytes of the file at path into *text; false (and *text empty) when there is
// no regular file there, it cannot be read or there is no memory for it. With info, the file's
// status as it was opened goes there.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* text,
                     struct stat* info = nullptr);

}  // namespace platform
