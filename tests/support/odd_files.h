// Things that stand where a test expects a file but are none: a folder, a FIFO without a writer
// (opening it for reading the usual way blocks until one comes) and a device that never ends.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

enum class OddFile { kFolder, kFifo, kDevice };

// Every kind, for tables of cases.
const std::vector<OddFile>& OddFiles();
const char* OddFileName(OddFile kind);
// Puts one at path (which must not exist yet); false when the system would not.
bool MakeOddFile(OddFile kind, const std::string& path);

}  // namespace testsupport
