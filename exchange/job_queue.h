// The first-in, first-out queue of command jobs and its lock (jobs, jobLock).
#pragma once

#include <cstddef>
#include <deque>

#include "exchange/worker_job.h"
#include "platform/critical_section.h"

namespace exchange {

class JobQueue {
  public:
    // Appends a copy at the back. Any thread.
    void Add(const WorkerJob& job);
    // Moves the front job into *job; false (and *job untouched) when the queue is empty, which
    // also gives the queue's storage back.
    bool Pop(WorkerJob* job);
    // Drops every queued job.
    void Clear();
    std::size_t Size() const;

  private:
    mutable platform::CriticalSection jobLock;
    std::deque<WorkerJob> jobs;
};

}  // namespace exchange
