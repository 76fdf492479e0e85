// Internal: profile files parsed once while they stay as they are. Most lookups of the program
// (every log line's text) go to the same two files, which rarely change; a file that has changed
// since it was parsed (another file, size, modification or status-change time) is parsed again.
#pragma once

#include <memory>
#include <string>

#include "platform/profile_index.h"

namespace platform::detail {

// The sections and keys of the file at path, or null when there is no regular file there, it
// cannot be read or there is no memory for it. Any thread.
std::shared_ptr<const ProfileIndex> LoadProfile(const std::string& path);

// How many times a file has been parsed since the program started.
unsigned long ProfileParses();

}  // namespace platform::detail
