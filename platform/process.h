// The program's own file and folder, the current folder, and starting a process.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable: where it was started from, also after an update
// replaced the file.
std::string ProgramFile();
// Folder of the running executable, ending in "/".
std::string ProgramFolder();
// The current working folder, without a trailing "/".
std::string CurrentFolder();

// Starts a program as a new process with no shell and no arguments, not waiting for it.
class ProcessStarter {
  public:
    virtual ~ProcessStarter() = default;
    virtual bool Start(const std::string& programPath) = 0;
};
// posix_spawn of the path itself; blanks in the path need no quoting.
class SpawnProcessStarter : public ProcessStarter {
  public:
    bool Start(const std::string& programPath) override;
};

// The process starter in use; the spawning one unless another was installed (tests).
ProcessStarter& Processes();
void SetProcessStarter(ProcessStarter* starter);  // null restores the spawning one

}  // namespace platform
