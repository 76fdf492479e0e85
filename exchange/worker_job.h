// One command job and the job types.
#pragma once

#include <cstdint>
#include <string>

namespace exchange {

// Job types. JOB_NONE, JOB_HANDSHAKE and JOB_LOGIN only name the awaited reply and are never
// queued; 14 is used by nothing.
inline constexpr std::int32_t JOB_NONE = -1;
inline constexpr std::int32_t JOB_HANDSHAKE = 0;
inline constexpr std::int32_t JOB_READ_ALL = 1;
inline constexpr std::int32_t JOB_WRITE = 2;
inline constexpr std::int32_t JOB_LOGIN = 3;
inline constexpr std::int32_t JOB_FACTORY = 4;
inline constexpr std::int32_t JOB_SAVE_FILE = 5;
inline constexpr std::int32_t JOB_LOAD_FILE = 6;
inline constexpr std::int32_t JOB_QUIT = 7;
inline constexpr std::int32_t JOB_FIND_NET_MODE = 8;
inline constexpr std::int32_t JOB_VERSION = 9;
inline constexpr std::int32_t JOB_PIN = 10;
inline constexpr std::int32_t JOB_SIGNAL = 11;
inline constexpr std::int32_t JOB_SIGNAL_RETRY = 12;
inline constexpr std::int32_t JOB_READ_LOG = 13;
inline constexpr std::int32_t JOB_RAW = 15;

struct WorkerJob {
    std::int32_t jobType = JOB_NONE;
    std::string command;    // the exact bytes written to the port, line end included
    std::string paramName;  // a write's parameter, whose stored value the confirmed write replaces
    std::string newValue;   // a write's value; a file save's target path

    bool operator==(const WorkerJob&) const = default;
};

// Base reply waits; the work thread multiplies them by the time-out factor of the port's rate.
inline constexpr int kLongReplyMs = 24000;  // listings and the log file
inline constexpr int kShortReplyMs = 5000;  // everything else

// The base wait of a job type: kLongReplyMs for JOB_READ_ALL, JOB_SAVE_FILE, JOB_LOAD_FILE and
// JOB_READ_LOG, kShortReplyMs for every other type.
int BaseReplyMs(std::int32_t jobType, int longReplyMs = kLongReplyMs,
                int shortReplyMs = kShortReplyMs);

// 9600 divided by the baud rate, at least 1; slow lines wait longer for the same reply.
// A rate that is not positive gives 1.
int TimeoutFactorFor(int baudRate);

}  // namespace exchange
