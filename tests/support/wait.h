// Waiting in tests for something another thread does: the condition is polled with short pauses
// up to a generous bound, never a fixed sleep.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// True as soon as predicate() holds; false when it still does not after timeout.
bool WaitUntil(const std::function<bool()>& predicate,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testsupport
