// The restart probe: a copy of this test program, started with K7M24_RESTART_PROBE naming a
// result file, runs the real start-up headless from its own folder. In English it chooses the
// Chinese item of "Language" as a user would, which restarts the program file; the restarted
// copy, now in Chinese, appends "<pid> <language> <program file>" to the result file and closes.
// With K7M24_RESTART_PROBE_REPLACE set as well, the first copy replaces its own program file by
// a new one (as an update does: a new file renamed over it) before it chooses.
#pragma once

namespace windowtest {

inline constexpr const char* kRestartProbeVariable = "K7M24_RESTART_PROBE";
inline constexpr const char* kRestartProbeReplaceVariable = "K7M24_RESTART_PROBE_REPLACE";

int RunRestartProbe(const char* resultPath);

}  // namespace windowtest
