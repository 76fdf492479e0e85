// A new file that is to take an old one's place gets what the old one has besides its bytes:
// owner and group, extended attributes (access lists among them), file flags and mode.
#pragma once

#include <sys/stat.h>

namespace platform {

// From the open old file (whose status is old) onto the open new one, once its bytes are
// written (writing drops set-id bits and file capabilities). False when the user may not give
// the new file all of it: the old file must then be written in place.
bool TakeOverFile(int from, const struct stat& old, int to);

}  // namespace platform
