/*
 * Polls a condition about every millisecond against a steady clock, which changes of the system
 * time do not move.
 */
#include "tests/support/wait.h"

#include <thread>

namespace testsupport {

bool WaitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (predicate()) return true;
        // One last check catches a condition that came true after the test above.
        if (std::chrono::steady_clock::now() >= deadline) return predicate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
