/*
 * Keeps jobs in arrival order. Each operation takes the same lock, so the threads that add, take
 * and clear jobs see a whole queue.
 */
#include "exchange/job_queue.h"

#include <mutex>
#include <utility>

namespace exchange {

void JobQueue::Add(const WorkerJob& job) {
    std::lock_guard<platform::CriticalSection> hold(jobLock);
    jobs.push_back(job);
}

bool JobQueue::Pop(WorkerJob* job) {
    std::lock_guard<platform::CriticalSection> hold(jobLock);
    if (jobs.empty()) {
        // Removing elements may leave a deque's memory allocated; the swap passes it to a
        // temporary that frees it.
        std::deque<WorkerJob>().swap(jobs);
        return false;
    }
    *job = std::move(jobs.front());
    jobs.pop_front();
    return true;
}

void JobQueue::Clear() {
    std::lock_guard<platform::CriticalSection> hold(jobLock);
    std::deque<WorkerJob>().swap(jobs);
}

std::size_t JobQueue::Size() const {
    std::lock_guard<platform::CriticalSection> hold(jobLock);
    return jobs.size();
}

}  // namespace exchange
