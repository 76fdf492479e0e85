/*
 * Stands in for starting a process: Start logs the path and hands out queued results oldest first,
 * under one mutex.
 */
#include "tests/support/scripted_process_starter.h"

namespace testsupport {

void ScriptedProcessStarter::QueueResult(bool started) {
    std::lock_guard lock(mutex_);
    results_.push_back(started);
}

bool ScriptedProcessStarter::Start(const std::string& programPath) {
    std::lock_guard lock(mutex_);
    paths_.push_back(programPath);
    // The path is logged before this, so Paths also lists starts that report failure.
    if (results_.empty()) return true;
    const bool started = results_.front();
    results_.pop_front();
    return started;
}

std::vector<std::string> ScriptedProcessStarter::Paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

}  // namespace testsupport
