// The job queue: order, the empty queue and a program without a work thread.
#include <gtest/gtest.h>

#include "exchange/commands.h"
#include "fake_window.h"

namespace exchangetest {
namespace {

using namespace exchange;

// The two equal jobs stand on either side of a different one, so merging duplicates or reordering
// by type would show.
TEST(JobQueue, FirstInFirstOutAcrossProducers) {
    FakeWindow window;
    CommandExchange& ex = window.exchange();
    ex.AddJob(MakeJob(JOB_SIGNAL));
    ex.AddJob(WriteJob("LORA ID", "AT+LID", "7"));
    ex.AddJob(MakeJob(JOB_SIGNAL));  // no merging of equal jobs
    WorkerJob job;
    ASSERT_TRUE(ex.PopJob(job));
    EXPECT_EQ(job, MakeJob(JOB_SIGNAL));
    ASSERT_TRUE(ex.PopJob(job));
    EXPECT_EQ(job, WriteJob("LORA ID", "AT+LID", "7"));
    ASSERT_TRUE(ex.PopJob(job));
    EXPECT_EQ(job, MakeJob(JOB_SIGNAL));
}

TEST(JobQueue, PopOnEmptyLeavesTheJobAndTheQueueWorks) {
    FakeWindow window;
    CommandExchange& ex = window.exchange();
    // Filled with a recognisable job beforehand, so that a failed pop which cleared or overwrote
    // it would be noticed.
    WorkerJob job = WriteJob("APN", "AT+APN", "cmnet");
    EXPECT_FALSE(ex.PopJob(job));
    EXPECT_EQ(job, WriteJob("APN", "AT+APN", "cmnet"));
    ex.AddJob(MakeJob(JOB_VERSION));
    ASSERT_TRUE(ex.PopJob(job));
    EXPECT_EQ(job, MakeJob(JOB_VERSION));
    EXPECT_FALSE(ex.PopJob(job));
}

// A result of false doesn't mean the job was dropped: two such calls leave two jobs in the queue.
// It tells the caller that no thread will take them, and the result turns true once hasWorkThread
// is set.
TEST(JobQueue, WithoutWorkThreadJobsStayQueued) {
    FakeWindow window;
    window.hasWorkThread = false;
    EXPECT_FALSE(window.exchange().AddJob(MakeJob(JOB_PIN)));
    EXPECT_FALSE(window.exchange().AddJob(MakeJob(JOB_SIGNAL)));
    EXPECT_EQ(window.exchange().QueuedJobs(), 2u);
    window.hasWorkThread = true;
    EXPECT_TRUE(window.exchange().AddJob(MakeJob(JOB_PIN)));
}

}  // namespace
}  // namespace exchangetest
