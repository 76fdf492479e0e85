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

// Whether a thread takes the jobs is the window's to say (its own test); the queue keeps every
// job either way, in order, for a thread that may yet come.
TEST(JobQueue, WithoutWorkThreadJobsStayQueued) {
    FakeWindow window;
    window.hasWorkThread = false;
    CommandExchange& ex = window.exchange();
    EXPECT_FALSE(ex.AddJob(MakeJob(JOB_PIN)));
    EXPECT_FALSE(ex.AddJob(WriteJob("APN", "AT+APN", "cmnet")));
    EXPECT_FALSE(ex.AddJob(MakeJob(JOB_PIN)));
    EXPECT_EQ(ex.QueuedJobs(), 3u);
    WorkerJob job;
    ASSERT_TRUE(ex.PopJob(job));
    EXPECT_EQ(job, MakeJob(JOB_PIN));
    ASSERT_TRUE(ex.PopJob(job));
    EXPECT_EQ(job, WriteJob("APN", "AT+APN", "cmnet"));
    ASSERT_TRUE(ex.PopJob(job));
    EXPECT_EQ(job, MakeJob(JOB_PIN));
    EXPECT_FALSE(ex.PopJob(job));
}

}  // namespace
}  // namespace exchangetest
