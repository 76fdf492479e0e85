/*
 * Supplies the two parts of a reply wait, a base time by job type and a factor for slow lines.
 */
#include "exchange/worker_job.h"

namespace exchange {

int BaseReplyMs(std::int32_t jobType, int longReplyMs, int shortReplyMs) {
    switch (jobType) {
        case JOB_READ_ALL:
        case JOB_SAVE_FILE:
        case JOB_LOAD_FILE:
        case JOB_READ_LOG:
            return longReplyMs;
        default:
            return shortReplyMs;
    }
}

int TimeoutFactorFor(int baudRate) {
    if (baudRate <= 0) return 1;
    // Integer division: 2400 gives 4, while 115200 gives 0 and is raised to 1.
    const int factor = 9600 / baudRate;
    return factor < 1 ? 1 : factor;
}

}  // namespace exchange
